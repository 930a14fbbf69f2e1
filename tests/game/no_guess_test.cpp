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

// A number said as recordings: a ten may be followed by a unit.
bool ReadNumber(const std::vector<std::string>& heard, std::size_t& at, int& value) {
  value = 0;
  for (bool first = true; at < heard.size(); first = false) {
    const std::string& file = heard[at];
    if (file.size() < 7 || file.substr(file.size() - 6) != "nm.wav") break;
    const int n = std::stoi(file);
    if (!first && (value < 20 || n >= 10)) break;
    value += n;
    ++at;
    if (n < 20) break;
  }
  return value > 0;
}

// A player who only follows the hints: presses H, walks to the cell it names with the arrows,
// reveals it when it is safe or the best guess, flags it when it is a mine, and asks again.
class HintFollower {
 public:
  explicit HintFollower(GameScenario& s) : s_(s) {
    s.platform.OnPump([this](int) { Look(); });
  }
  const std::vector<std::string>& Actions() const { return actions_; }
  bool Won() const { return won_; }
  int Guesses() const { return guesses_; }

 private:
  void Look() {
    if (won_) return;
    const std::vector<std::string> heard = s_.Started();
    if (std::find(heard.begin(), heard.end(), "wcongratz.wav") != heard.end()) {
      won_ = true;
      return;
    }
    if (awaiting_.empty()) {
      ReadHint(heard);
      return;
    }
    // The action was taken: ask again.
    if (std::find(heard.begin() + static_cast<std::ptrdiff_t>(from_), heard.end(), awaiting_) ==
        heard.end())
      return;
    awaiting_.clear();
    from_ = heard.size();
    s_.platform.PressKeyAtNextInputWait(vk::Letter('H'));
  }

  void ReadHint(const std::vector<std::string>& heard) {
    std::size_t at = from_;
    while (at < heard.size() && heard[at] != "whintsafe.wav" && heard[at] != "whintmine.wav" &&
           heard[at] != "wnoproof.wav")
      ++at;
    if (at + 6 >= heard.size()) return;
    const bool mine = heard[at] == "whintmine.wav";
    const bool guess = heard[at] == "wnoproof.wav";
    at += guess ? 2 : 1;
    int col = 0;
    int row = 0;
    if (heard[at++] != "wcolumn.wav" || !ReadNumber(heard, at, col)) return;
    if (at >= heard.size() || heard[at++] != "wrow.wav" || !ReadNumber(heard, at, row)) return;
    // The whole answer has been heard: the next piece has started.
    const std::string end = guess ? "wpercent.wav" : "wbecauseof.wav";
    const auto last = std::find(heard.begin() + static_cast<std::ptrdiff_t>(at), heard.end(), end);
    if (last == heard.end()) return;
    from_ = static_cast<std::size_t>(last - heard.begin()) + 1;
    guesses_ += guess;
    actions_.push_back(std::string(guess || !mine ? "Enter" : "Space") + " on column " +
                       std::to_string(col) + ", row " + std::to_string(row));
    for (; row_ < row; ++row_)
      s_.platform.PressKeyAtNextInputWait(vk::Down);
    for (; row_ > row; --row_)
      s_.platform.PressKeyAtNextInputWait(vk::Up);
    for (; col_ < col; ++col_)
      s_.platform.PressKeyAtNextInputWait(vk::Right);
    for (; col_ > col; --col_)
      s_.platform.PressKeyAtNextInputWait(vk::Left);
    s_.platform.PressKeyAtNextInputWait(mine ? vk::Space : vk::Enter);
    awaiting_ = mine ? "flagged.wav" : "cleared.wav";
  }

  GameScenario& s_;
  std::size_t from_ = 0;
  std::string awaiting_;
  int row_ = 1;
  int col_ = 1;
  bool won_ = false;
  int guesses_ = 0;
  std::vector<std::string> actions_;
};

// The hints heard, one a line, in the pack's words.
std::string HintsSaid(const std::vector<std::string>& heard) {
  std::string story;
  for (std::size_t at = 0; at < heard.size(); ++at) {
    const std::string& kind = heard[at];
    if (kind != "whintsafe.wav" && kind != "whintmine.wav" && kind != "wnoproof.wav") continue;
    std::size_t i = at + 1;
    auto cell = [&]() -> std::string {
      int col = 0;
      int row = 0;
      if (i >= heard.size() || heard[i++] != "wcolumn.wav" || !ReadNumber(heard, i, col) ||
          i >= heard.size() || heard[i++] != "wrow.wav" || !ReadNumber(heard, i, row))
        return "?";
      return "column " + std::to_string(col) + ", row " + std::to_string(row);
    };
    if (kind == "wnoproof.wav") {
      ++i;  // "Best guess:"
      const std::string guess = cell();
      int percent = 0;
      ReadNumber(heard, i, percent);
      story += "\n  No cell can be proved. Best guess: " + guess + ", " + std::to_string(percent) +
               " percent.";
      continue;
    }
    story += std::string("\n  ") + (kind == "whintsafe.wav" ? "Safe: " : "Mine: ") + cell() +
             ". Because of ";
    ++i;  // "Because of"
    for (bool first = true; i < heard.size(); first = false) {
      if (!first) {
        if (heard[i] != "wand.wav") break;
        story += " and ";
        ++i;
      }
      if (i < heard.size() && heard[i] == "wminecount.wav") {
        story += "the mine count";
        ++i;
      } else {
        story += cell();
      }
    }
    story += ".";
  }
  return story;
}

TEST(NoGuess, ASmallGameIsWonByFollowingTheHintsAlone) {
  GameScenario s;
  s.AllSounds(0.2).KeysAtNextWaits({G, vk::Enter, vk::Letter('H')});
  HintFollower player(s);
  s.Run();
  ASSERT_TRUE(player.Won());
  // One guess, before anything is revealed; never again.
  EXPECT_EQ(player.Guesses(), 1);
  const std::vector<std::string> heard = s.Started();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "error.wav"), 0);
  EXPECT_TRUE(s.Game().PlayedWithHints);
  const BoardModel& model = s.Model();
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c)
      EXPECT_EQ(model.Mine(r, c), model.Cell(r, c) == CellFlagged) << r << ", " << c;

  // The hints as heard, one a line, and what the player did.
  std::printf("a small game with boards without guessing, won by hints alone:%s\n",
              HintsSaid(heard).c_str());
  std::printf("what the player pressed after each, beside the arrows:");
  for (const std::string& action : player.Actions())
    std::printf("%s%s", &action == &player.Actions().front() ? " " : "; ", action.c_str());
  std::printf("\n");
  std::printf("  then: \"Congratulations! You cleared the mine field.\"\n");
}

}  // namespace
}  // namespace tripfield
