/*
 * Presses keys around the quit question and compares the sound files that start with those
 * expected. Ask queues the menu's Enter, the keys of a case and a last Down, and lays a board on
 * which that Down tells where the player is. The table runs in a new scenario per case; two more
 * tests cover a key pressed during the question and a No on a board already won.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "tests/support/game_scenario.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;
using testing::GameScenario;

constexpr std::int16_t Q = vk::Letter('Q');

// An 8 x 8 game with the cursor on (1, 1) and a 3 below it, then the keys. A last Down tells
// where the question left the player: "3nm.wav" in the game, "menu2.wav" in the main menu.
void Ask(GameScenario& s, const std::vector<std::int16_t>& keys) {
  s.AllSounds(0.2).KeyAtNextWait(vk::Enter);
  for (std::int16_t key : keys)
    s.KeyAtNextWait(key);
  s.KeyAtNextWait(vk::Down);
  s.AtGameStart([](GameState& g) {
    std::vector<std::string> field(8, "........");
    // Indexes count from 0, the cursor from 1: this is row 2, column 1.
    field[1][0] = '3';
    GameScenario::LayBoard(g.model, field);
  });
}

TEST(QuitQuestion, KeySequencesAndWhereTheyLead) {
  const std::string yes = "wyes.wav";
  const std::string no = "wno.wav";
  const std::string error = "error.wav";
  const std::string menu = "menu2.wav";  // back in the main menu, at its start
  const std::string game = "3nm.wav";    // back in the game
  const struct {
    std::vector<std::int16_t> keys;
    std::vector<std::string> heard;  // after "wareyousure.wav" and the first "wyes.wav"
  } cases[] = {
      {{Q, vk::Enter}, {"menu1.wav", menu}},
      {{Q, vk::Down, vk::Enter}, {no, game}},
      {{Q, vk::Letter('Y')}, {"menu1.wav", menu}},
      {{Q, vk::Letter('N')}, {game}},
      {{vk::Escape, vk::Escape}, {game}},
      {{vk::Escape, vk::Enter}, {"menu1.wav", menu}},
      {{Q, vk::Letter('Z'), vk::Enter}, {error, "menu1.wav", menu}},  // asked again
      {{Q, vk::Function(5), vk::Alt, vk::Escape}, {error, error, game}},
      {{Q, vk::Letter('L'), vk::Letter('I'), vk::Enter}, {no, yes, "menu1.wav", menu}},
      {{Q, vk::Letter('K'), vk::Letter('J'), vk::Right, vk::Enter}, {no, yes, no, game}},
      {{Q, vk::Right, vk::Left, vk::Down, vk::Up, vk::Enter},
       {no, yes, no, yes, "menu1.wav", menu}},
      {{Q, vk::Down, vk::Letter('Y')}, {no, "menu1.wav", menu}},
      {{Q, vk::Up, vk::Letter('N')}, {yes, game}},
      {{Q, vk::Down, vk::Down, vk::Enter}, {no, no, game}},
  };
  for (const auto& c : cases) {
    GameScenario s;
    Ask(s, c.keys);
    s.Run();
    // Common to each case: the question opens on Yes, so Enter alone quits.
    std::vector<std::string> want = {"wareyousure.wav", yes};
    want.insert(want.end(), c.heard.begin(), c.heard.end());
    EXPECT_EQ(s.StartedAfterGreeting(), want) << ::testing::PrintToString(c.keys);
    // That Down moves the cursor to row 2 only if the game went on. back() needs at least one
    // sound in each case.
    EXPECT_EQ(s.Game().CursorRow, c.heard.back() == game ? 2 : 1);
  }
}

TEST(QuitQuestion, AKeyPressedWhileItIsAskedIsThrownAway) {
  GameScenario s;
  Ask(s, {Q, vk::Down, vk::Enter});
  // If this Enter were kept, it would answer Yes and menu1.wav would follow; wno.wav shows that
  // the queued Down came first.
  s.WhenStarted("wareyousure.wav", [&] { s.platform.PressKey(vk::Enter); });
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(),
              ElementsAre("wareyousure.wav", "wyes.wav", "wno.wav", "3nm.wav"));
}

TEST(QuitQuestion, AnswerNoGoesOnWithTheWinTest) {
  GameScenario s;
  s.AllSounds(0.2).KeysAtNextWaits({vk::Enter, Q, vk::Letter('N')});
  // The only mine is flagged and the other cells are revealed, so the board is won before Q; No
  // must still reach the test that notices it.
  s.AtGameStart([](GameState& g) { GameScenario::LayBoard(g.model, {"0001F", "00011"}); });
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(),
              ElementsAre("wareyousure.wav", "wyes.wav", "wcongratz.wav", "wtimetocomplete.wav",
                          "wzero.wav", "wminutes.wav", "1nm.wav", "wseconds.wav", "wreview.wav"));
  EXPECT_TRUE(s.Game().GameOver);
}

}  // namespace
}  // namespace tripfield
