// H: the hint names a cell the player's knowledge decides, and why; it moves and marks nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "tests/game/board_picture.h"
#include "tests/support/game_scenario.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::GameScenario;
using testing::Picture;
using Rows = std::vector<std::string>;

constexpr std::int16_t H = vk::Letter('H');

// A game from the menu's first item, laid out as `board` with the cursor at (row, col) while its
// greeting plays; then the keys, each at the next key wait.
void Play(GameScenario& s, const Rows& board, std::int16_t row, std::int16_t col,
          std::initializer_list<std::int16_t> keys) {
  s.AllSounds(0.2).KeyAtNextWait(vk::Enter);
  s.KeysAtNextWaits(keys);
  s.AtGameStart([=](GameState& g) {
    GameScenario::LayBoard(g.model, board);
    g.CursorRow = g.AnnounceRow = row;
    g.CursorCol = g.AnnounceCol = col;
    g.FirstReveal = false;
  });
  s.Run();
}

// "column" c "row" r, as the hint says a cell.
std::vector<std::string> At(int col, int row) {
  return {"wcolumn.wav", std::string(NumberSound(col)), "wrow.wav", std::string(NumberSound(row))};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(Hint, SaysTheNearestProofAndWhyOrTheBestGuess) {
  const struct {
    const char* what;
    Rows board;
    std::int16_t row, col;  // the cursor
    std::vector<std::string> heard;
  } cases[] = {
      {"a safe cell and the two numbers that prove it: 1 and 1, the 1 inside the other",
       {".*.*", "1121"},
       2,
       3,
       Join({{"whintsafe.wav"}, At(3, 1), {"wbecauseof.wav"}, At(2, 2), {"wand.wav"}, At(1, 2)})},
      {"only mines: the nearest one not flagged",
       {"F2*"},
       1,
       2,
       Join({{"whintmine.wav"}, At(3, 1), {"wbecauseof.wav"}, At(2, 1)})},
      {"the mine count: one mine, proved, so the far cells are safe; End is one move",
       {"1*...."},
       1,
       1,
       Join({{"whintsafe.wav"}, At(6, 1), {"wbecauseof.wav", "wminecount.wav"}})},
      {"nothing proved: one mine in five spare cells, nearest by End",
       {"*1...*.."},
       1,
       2,
       Join({{"wnoproof.wav", "wbestguess.wav"}, At(8, 1), {"20nm.wav", "wpercent.wav"}})},
  };
  for (const auto& c : cases) {
    GameScenario s;
    Play(s, c.board, c.row, c.col, {H});
    EXPECT_THAT(s.StartedAfterGreeting(), ElementsAreArray(c.heard)) << c.what;
    EXPECT_EQ(Picture(s.Model()), c.board) << c.what;
    EXPECT_EQ(s.Game().CursorRow, c.row) << c.what;
    EXPECT_EQ(s.Game().CursorCol, c.col) << c.what;
    EXPECT_TRUE(s.Game().PlayedWithHints) << c.what;
  }
}

// Before the first reveal nothing is known but the mine count: the cursor's cell is as good a
// guess as any, and the nearest.
TEST(Hint, BeforeTheFirstRevealGuessesTheCursorCellAtTheBoardsShareOfMines) {
  GameScenario s;
  s.AllSounds(0.2).KeyAtNextWait(vk::Enter);
  s.KeysAtNextWaits({vk::Right, H});
  s.Run();
  const std::vector<std::string> heard = s.StartedAfterGreeting();
  // 10 mines in 64 cells.
  EXPECT_THAT(heard, ElementsAreArray(Join({{"unknown.wav", "wnoproof.wav", "wbestguess.wav"},
                                            At(2, 1),
                                            {"16nm.wav", "wpercent.wav"}})));
  EXPECT_TRUE(s.Game().FirstReveal);
}

TEST(Hint, IsAWrongKeyInTheReviewAndTheMenu) {
  GameScenario s;
  s.AllSounds(0.2).KeysAtNextWaits({H, vk::Enter});
  s.KeysAtNextWaits({vk::Enter, H, vk::Escape});
  s.AtGameStart([](GameState& g) {
    GameScenario::LayBoard(g.model, {"*1"});
    g.FirstReveal = false;
  });
  s.Run();
  EXPECT_THAT(s.Started(), ::testing::IsSupersetOf({"error.wav"}));
  const std::vector<std::string> all = s.Started();
  const auto menu = std::find(all.begin(), all.end(), "menu1.wav");
  ASSERT_NE(menu, all.end());
  EXPECT_EQ(*(menu + 1), "error.wav");
  EXPECT_EQ(*(menu + 2), "menu1.wav");
  EXPECT_THAT(s.StartedAfterGreeting(),
              ElementsAre("explosion.wav", "wsorry.wav", "wreview.wav", "error.wav", "menu1.wav"));
  EXPECT_FALSE(s.Game().PlayedWithHints);
}

TEST(Hint, AltCutsItShort) {
  GameScenario s;
  s.WhenStarted("wbecauseof.wav", [&s] { s.KeyAt(s.Now() + 0.05, vk::Alt, AltBit); });
  Play(s, {".*.*", "1121"}, 2, 3, {H, vk::Left});
  const testing::Heard* alt = s.FirstStart("wbecauseof.wav");
  ASSERT_NE(alt, nullptr);
  testing::Heard last{};
  for (const testing::Heard& h : s.Transcript()) {
    if (h.kind == testing::Heard::Kind::Started) last = h;
  }
  // The rest of the hint, eight pieces of 0.2 s, is gone: Left's cell comes at once.
  EXPECT_EQ(last.file, "1nm.wav");
  EXPECT_LT(last.time - alt->time, 0.2);
}

}  // namespace
}  // namespace tripfield
