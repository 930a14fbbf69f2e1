// F5 and the spatial cues, through the whole program: which sounds move, and where to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "tests/support/game_scenario.h"

namespace tripfield {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using testing::GameScenario;
using testing::Heard;
using Rows = std::vector<std::string>;

// "file pan pitch": the pan in hundredths of a decibel, the rate as a share of the file's own.
std::string Where(const Heard& h) {
  char text[96];
  std::snprintf(text, sizeof text, "%s %d %.2f", h.file.c_str(), static_cast<int>(h.pan),
                h.frequency / 22050.0);
  return text;
}

// What the keys of the first game played: the sounds after its greeting and first announcement.
std::vector<std::string> HeardAfterGreeting(const GameScenario& s) {
  std::vector<std::string> heard;
  int skip = -1;
  for (const Heard& h : s.Transcript()) {
    if (h.kind != Heard::Kind::Started) continue;
    if (skip < 0) {
      if (h.file == BeginSound) skip = 1;
    } else if (skip > 0) {
      --skip;
    } else {
      heard.push_back(Where(h));
    }
  }
  return heard;
}

// A game on the board of the menu item reached with `menuKeys`, laid out as `board`, with the
// cursor at (row, col); then the keys, each at the next key wait.
void Play(GameScenario& s, std::initializer_list<std::int16_t> menuKeys, const Rows& board,
          std::int16_t row, std::int16_t col, std::initializer_list<std::int16_t> keys) {
  s.AllSounds(0.2);
  s.KeysAtNextWaits(menuKeys);
  s.KeysAtNextWaits(keys);
  s.AtGameStart([=](GameState& g) {
    GameScenario::LayBoard(g.model, board);
    g.CursorRow = g.AnnounceRow = row;
    g.CursorCol = g.AnnounceCol = col;
  });
  s.Run();
}

TEST(SpatialSound, OnAWalkAlongARowAScanAndARevealThenOff) {
  Rows board(11, std::string(39, '.'));
  board[3][38] = '*';  // (4, 39): the reveal of (5, 39) finds one mine
  GameScenario s;
  Play(s, {vk::Down, vk::Down, vk::Enter}, board, 6, 37,
       {vk::Function(5), vk::Right, vk::Right, vk::Right, vk::Up, vk::Letter('C'), vk::Enter,
        vk::Function(5), vk::Left});
  EXPECT_THAT(HeardAfterGreeting(s),
              ElementsAre(
                  // On; the middle row keeps the pitch.
                  "wspatialon.wav 0 1.00", "unknown.wav 1421 1.00", "unknown.wav 1500 1.00",
                  // The bump beyond the last column, then the cell.
                  "edge.wav 1800 1.00", "unknown.wav 1500 1.00",
                  // One row up is higher.
                  "unknown.wav 1500 1.02",
                  // The scan, to the edge ring.
                  "unknown.wav 1421 1.02", "unknown.wav 1500 1.02", "edge.wav 1800 1.02",
                  // The tick stays in the middle; the number only moves.
                  "cleared.wav 0 1.00", "1nm.wav 1500 1.00",
                  // Off: in the middle at its own pitch again.
                  "wspatialoff.wav 0 1.00", "unknown.wav 0 1.00"));
  EXPECT_FALSE(s.Game().SpatialSound);
}

// Around (2, 2) every cell sounds different.
Rows Corner() {
  Rows rows = {"123.....", "405.....", "678....."};
  rows.resize(8, "........");
  return rows;
}

TEST(SpatialSound, EveryCommandThatAnnouncesACellPlacesItAndItsCoordinatesStayInTheMiddle) {
  GameScenario s;
  Play(s, {vk::Enter}, Corner(), 2, 2,
       {vk::Function(5), vk::Digit0 + 7, vk::Numpad0 + 6, vk::Letter('A'), vk::Letter('B'),
        vk::Letter('S'), vk::Function(2), vk::Function(2), vk::Letter('M'), vk::Right, vk::Comma});
  EXPECT_THAT(HeardAfterGreeting(s),
              ElementsAre("wspatialon.wav 0 1.00",
                          // Neighbours: numbers are speech and keep their pitch.
                          "1nm.wav -1500 1.00", "5nm.wav -643 1.00",
                          // A: the word, the short sound, then the column and row.
                          "wcleared.wav -1071 1.00", "empty.wav -1071 1.05", "2nm.wav 0 1.00",
                          "2nm.wav 0 1.00",
                          // B: the row below.
                          "6nm.wav -1500 1.00", "7nm.wav -1071 1.00", "8nm.wav -643 1.00",
                          // S finds (1, 4), then says where it is.
                          "unknown.wav -214 1.07", "4nm.wav 0 1.00", "1nm.wav 0 1.00",
                          // F2 twice: the word, then the short sound.
                          "wunknown.wav -214 1.00", "unknown.wav -214 1.07",
                          // A step right, and back to the bookmark.
                          "unknown.wav 214 1.07", "unknown.wav -214 1.07"));
}

TEST(SpatialSound, MarksReportsQuestionsMusicAndTheLegendNeverMove) {
  GameScenario s;
  // The look at the cursor's own cell pitches unknown.wav; the marks and the count play it
  // again afterwards. F5 in the legend is a wrong key there.
  Play(s, {vk::Enter}, Corner(), 3, 4,
       {vk::Function(5), vk::Numpad0 + 5, vk::Letter('X'), vk::Space, vk::Space, vk::Space,
        vk::Function(1), vk::Letter('Q'), vk::Escape, vk::Function(4), vk::Function(4),
        vk::Function(3), vk::Function(5), vk::Escape});
  std::vector<std::string> heard = HeardAfterGreeting(s);
  ASSERT_GT(heard.size(), 2u);
  EXPECT_EQ(heard[0], "wspatialon.wav 0 1.00");
  EXPECT_EQ(heard[1], "unknown.wav -214 1.03");
  heard.erase(heard.begin(), heard.begin() + 2);
  EXPECT_THAT(heard, Each(EndsWith(" 0 1.00")));
  const std::vector<std::string> legend(heard.end() - 6, heard.end());
  EXPECT_THAT(legend, ElementsAre("wsounds.wav 0 1.00", "wunknown.wav 0 1.00", "unknown.wav 0 1.00",
                                  "error.wav 0 1.00", "wunknown.wav 0 1.00", "unknown.wav 0 1.00"));
  EXPECT_TRUE(s.Game().SpatialSound);
}

TEST(SpatialSound, TheCuesKeepTheirStateInTheReviewWhereF5IsAWrongKey) {
  GameScenario s;
  s.AtGameStart([](GameState& g) { g.FirstReveal = false; });
  Play(s, {vk::Enter}, Rows(8, "*......."), 1, 1,
       {vk::Function(5), vk::Enter, vk::Right, vk::Function(5), vk::Right, vk::Escape});
  EXPECT_THAT(HeardAfterGreeting(s),
              ElementsAre("wspatialon.wav 0 1.00", "explosion.wav 0 1.00", "wsorry.wav 0 1.00",
                          "wreview.wav 0 1.00", "unknown.wav -1071 1.07", "error.wav 0 1.00",
                          "unknown.wav -643 1.07", "menu1.wav 0 1.00"));
  EXPECT_TRUE(s.Game().SpatialSound);
}

}  // namespace
}  // namespace tripfield
