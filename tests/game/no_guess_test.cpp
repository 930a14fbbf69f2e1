// Boards without guessing: G in the main menu, the board laid at the first Enter, a loaded game
// left as saved, the game as ever with the switch off, and a small game won by hints alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/fair_board.h"
#include "game/saved_game.h"
#include "platform/key_codes.h"
#include "tests/game/board_picture.h"
#include "tests/support/fresh_saved_game.h"
#include "tests/support/game_scenario.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;
using testing::GameScenario;
using testing::Picture;
using Rows = std::vector<std::string>;

constexpr std::int16_t G = vk::Letter('G');

int MinesOf(const BoardModel& model) {
  int mines = 0;
  for (int r = 1; r <= model.size.Rows; ++r)
    for (int c = 1; c <= model.size.Cols; ++c)
      mines += model.Mine(r, c);
  return mines;
}

TEST(NoGuess, GInTheMenuSwitchesItWithAWordAndTheFirstEnterLaysAFairBoard) {
  GameScenario s;
  s.AllSounds(0.2).KeysAtNextWaits({G, G, G, vk::Down, vk::Enter});
  // The medium board, first revealed at column 8, row 6.
  s.AtGameStart([](GameState& g) {
    g.CursorRow = g.AnnounceRow = 6;
    g.CursorCol = g.AnnounceCol = 8;
  });
  s.KeysAtNextWaits({vk::Enter});
  s.Run();
  const std::vector<std::string> heard = s.Started();
  const auto menu = std::find(heard.begin(), heard.end(), "menu1.wav");
  ASSERT_NE(menu, heard.end());
  EXPECT_THAT(std::vector<std::string>(menu, menu + 8),
              ElementsAre("menu1.wav", "wnoguesson.wav", "menu1.wav", "wnoguessoff.wav",
                          "menu1.wav", "wnoguesson.wav", "menu1.wav", "menu2.wav"));
  EXPECT_TRUE(s.Game().NoGuessBoards);
  const BoardModel& model = s.Model();
  EXPECT_EQ(MinesOf(model), 27);
  EXPECT_EQ(model.Cell(6, 8), CellClear);
  EXPECT_GT(std::count(heard.begin(), heard.end(), "cleared.wav"), 9);
  EXPECT_TRUE(ClearedByLogic(model, 6, 8));
}

TEST(NoGuess, ALoadedGameIsPlayedAsSaved) {
  SavedGame saved = testing::FreshSavedGame(8, 8);
  saved.MineMap[1][2] = saved.MineMap[2][2] = saved.MineMap[8][8] = 1;
  saved.FlagsLeft = 3;
  GameScenario s;
  {
    std::ofstream out(s.folder.Path() / "savegame.dat", std::ios::binary);
    out << FormatSavedGame(saved);
  }
  s.AllSounds(0.2).KeysAtNextWaits({G, vk::Enter, vk::Function(11), vk::Enter});
  s.Run();
  EXPECT_EQ(Picture(s.Model()), (Rows{"2*......", ".*......", "........", "........", "........",
                                      "........", "........", ".......*"}));
}

// The same start-up clock gives the same board as the game has always laid, and its first
// reveal: the switch off costs no draw.
TEST(NoGuess, OffTheGameLaysItsBoardsAsEver) {
  GameScenario s;
  s.AllSounds(0.2).KeysAtNextWaits({vk::Enter, vk::Enter});
  s.Run();
  EXPECT_EQ(Picture(s.Model()), (Rows{"01*..*..", "012**...", "002.....", "001*....", "0012*...",
                                      "0001.**.", "0011.*..", "001*...."}));
}

}  // namespace
}  // namespace tripfield
