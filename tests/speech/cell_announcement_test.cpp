/*
 * Checks which recording AnnounceCell starts for a cell and how long the call holds up its caller.
 * The fixture supplies the recordings and a board of edge cells; a test sets the cell it needs,
 * announces it, then reads the started files and the elapsed time from the simulated world. Time
 * moves only on that world's clock, so durations can be compared closely.
 */
#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform/runtime_failure.h"
#include "tests/support/speech_world.h"

namespace tripfield {
namespace {

constexpr double Length = 0.5;  // of every recording here

class CellAnnouncementTest : public ::testing::Test {
 protected:
  CellAnnouncementTest() {
    world.Sounds({"wedge.wav", "edge.wav", "wcleared.wav", "empty.wav", "wflagged.wav",
                  "flagged.wav", "wunknown.wav", "unknown.wav", "wpossible.wav", "possibility.wav",
                  "wexplodedbomb.wav", "bomb.wav"},
                 Length);
    // The digit files, 1nm.wav to 8nm.wav, serve both styles.
    for (int v = 1; v <= 8; ++v)
      world.Sound(std::to_string(v) + "nm.wav", Length);
    for (auto& row : board)
      row.fill(CellEdge);
  }
  testing::SpeechWorld world;
  CellGrid board{};
};

// Words are waited for to their end, while bare sounds return at once, except the edge, which is
// waited for in both styles. Numbers return after 0.1, with 0.4 of the recording still to play.
// Unknown codes such as 13 and -2 play nothing and take no time.
TEST_F(CellAnnouncementTest, EveryCodeInBothStyles) {
  const struct {
    std::int16_t code;
    const char* word;    // WordMode true
    const char* sound;   // WordMode false
    double wordReturns;  // how long the call takes in each style
    double soundReturns;
  } cases[] = {
      {CellEdge, "wedge.wav", "edge.wav", Length, Length},
      {CellClear, "wcleared.wav", "empty.wav", Length, 0},
      {1, "1nm.wav", "1nm.wav", 0.1, 0.1},
      {3, "3nm.wav", "3nm.wav", 0.1, 0.1},
      {8, "8nm.wav", "8nm.wav", 0.1, 0.1},
      {CellFlagged, "wflagged.wav", "flagged.wav", Length, 0},
      {CellUnknown, "wunknown.wav", "unknown.wav", Length, 0},
      {CellPossible, "wpossible.wav", "possibility.wav", Length, 0},
      {CellBomb, "wexplodedbomb.wav", "bomb.wav", Length, 0},
      {13, nullptr, nullptr, 0, 0},
      {-2, nullptr, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    board[2][3] = c.code;
    for (bool wordMode : {true, false}) {
      world.clock.Advance(1);  // let the last sound end
      // Limits the check below to files started by this call, since the world keeps those of
      // earlier rounds.
      const std::size_t mark = world.Mark();
      const double before = world.Now();
      world.speaker.AnnounceCell(board, wordMode, 2, 3);
      const char* file = wordMode ? c.word : c.sound;
      std::vector<std::string> want;
      if (file != nullptr) want.push_back(file);
      EXPECT_EQ(world.Started(mark), want) << c.code << " word " << wordMode;
      EXPECT_NEAR(world.Now() - before, wordMode ? c.wordReturns : c.soundReturns, 0.011)
          << c.code << " word " << wordMode;
    }
  }
}

// The same word takes the full 0.5 in the table above; with Alt as the last key the clock does not
// move at all.
TEST_F(CellAnnouncementTest, AWordAfterAltReturnsAfterOnePump) {
  board[1][1] = CellFlagged;
  world.globals.LastKeyCode = vk::Alt;
  world.speaker.AnnounceCell(board, true, 1, 1);
  EXPECT_EQ(world.Now(), 0);
}

TEST_F(CellAnnouncementTest, ACellOutsideTheBoardPlaysNothingAndFails) {
  // Valid rows are 0 to 12 and columns 0 to 40, so the pairs step just past each side. The first
  // pair is spelled out to give the list its type.
  for (auto [row, col] : {std::pair{13, 0}, {-1, 0}, {0, 41}, {5, -1}, {12, 41}}) {
    EXPECT_THROW(world.speaker.AnnounceCell(board, false, std::int16_t(row), std::int16_t(col)),
                 RuntimeFailure);
  }
  // Has to come before the valid call below, which does start a sound.
  EXPECT_TRUE(world.Transcript().empty());
  EXPECT_NO_THROW(world.speaker.AnnounceCell(board, false, 12, 40));  // the last edge cell
}

}  // namespace
}  // namespace tripfield
