// F6 and F7, the speech speeds, and the help key, through the whole program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "speech/sound_files.h"
#include "tests/support/game_scenario.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::GameScenario;

constexpr double Length = 0.2;  // of every recording

// A pack with the given words in a speed's folder too.
void SpeedFiles(GameScenario& s, const std::string& folder,
                std::initializer_list<std::string> files) {
  std::filesystem::create_directories(s.folder.Path() / folder);
  for (const std::string& file : files)
    s.Sound(folder + file, Length);
}

// The files started, each named with its folder below the program's.
std::vector<std::string> Heard(const GameScenario& s) {
  std::vector<std::string> files;
  for (const testing::Heard& h : s.Transcript()) {
    if (h.kind != testing::Heard::Kind::Started) continue;
    const std::filesystem::path folder =
        std::filesystem::relative(std::filesystem::path(h.path).parent_path(), s.folder.Path());
    files.push_back(folder == "." ? h.file : (folder / h.file).string());
  }
  return files;
}

// The board of the menu's first item: the cursor on a revealed 0 at (2, 2), a 5 to its right.
void StartGame(GameScenario& s) {
  s.KeyAtNextWait(vk::Enter);
  s.AtGameStart([](GameState& g) {
    std::vector<std::string> rows(8, "........");
    rows[0] = "123.....";
    rows[1] = "405.....";
    GameScenario::LayBoard(g.model, rows);
    g.CursorRow = g.AnnounceRow = 2;
    g.CursorCol = g.AnnounceCol = 2;
  });
}

TEST(SpeechSpeed, EachWordComesFromTheChosenSpeedsFolderElseFromTheNormalFiles) {
  GameScenario s;
  s.AllSounds(Length);
  SpeedFiles(s, "fast/", {"wspeedfast.wav", "menu1.wav", "menu2.wav"});
  SpeedFiles(s, "fastest/", {"wspeedfastest.wav", "menu2.wav"});
  s.KeysAtNextWaits({vk::Function(7), vk::Down, vk::Down, vk::Function(7), vk::Up, vk::Function(7),
                     vk::Function(6), vk::Function(6), vk::Up, vk::Down, vk::Function(6)});
  s.Run();
  EXPECT_THAT(Heard(s),
              ElementsAre("song.wav", "title.wav", "menu1.wav",
                          // F7: fast, and the fast words
                          "fast/wspeedfast.wav", "fast/menu2.wav",
                          // a word the fast folder lacks, such as a player's own
                          "menu3.wav",
                          // F7: fastest, and F7 again at the end
                          "fastest/wspeedfastest.wav", "fastest/menu2.wav", "error.wav",
                          "fastest/menu2.wav",
                          // F6 twice: back to normal, the normal file heard again
                          "fast/wspeedfast.wav", "wspeednormal.wav", "menu1.wav", "menu2.wav",
                          // F6 at the slowest
                          "error.wav", "menu2.wav"));
  EXPECT_EQ(s.Game().Rate, SpeechRate::Normal);
}

TEST(SpeechSpeed, InAGameF7AndF6StepAndSayTheNewSpeedInItAndRefuseBeyondEitherEnd) {
  GameScenario s;
  s.AllSounds(Length);
  SpeedFiles(s, "fast/", {"wspeedfast.wav", "5nm.wav"});
  SpeedFiles(s, "fastest/", {"wspeedfastest.wav"});
  StartGame(s);
  s.KeysAtNextWaits({vk::Function(7), vk::Right, vk::Function(7), vk::Function(7), vk::Function(6),
                     vk::Function(6), vk::Function(6), vk::Left, vk::Right});
  s.Run();
  std::vector<std::string> heard = Heard(s);
  heard.erase(heard.begin(), std::find(heard.begin(), heard.end(), "wbegin.wav") + 2);
  // Back at normal, the 5 is the normal file, not the fast one its slot held.
  EXPECT_THAT(heard, ElementsAre("fast/wspeedfast.wav", "fast/5nm.wav", "fastest/wspeedfastest.wav",
                                 "error.wav", "fast/wspeedfast.wav", "wspeednormal.wav",
                                 "error.wav", "empty.wav", "5nm.wav"));
  EXPECT_EQ(s.Game().Rate, SpeechRate::Normal);
}

// The phrases of a help from a screen, and what a key pressed while the second one plays does.
struct HelpCase {
  const char* name;
  std::int16_t cutBy;  // 0: nothing cuts it
  std::vector<std::string> after;
};

std::vector<std::string> WithHelp(std::span<const std::string_view> phrases, const HelpCase& c) {
  std::vector<std::string> heard;
  for (std::string_view phrase : phrases.first(c.cutBy == 0 ? phrases.size() : 2))
    heard.emplace_back(phrase);
  heard.insert(heard.end(), c.after.begin(), c.after.end());
  return heard;
}

TEST(Help, TheMenusKeysAreSaidToTheEndOrUntilAKeyAndThenTheItemAgain) {
  const HelpCase cases[] = {
      {"whole", 0, {"menu1.wav"}},
      {"cut by Alt", vk::Alt, {"menu1.wav"}},
      // The menu throws away the key that cut it, as it does the key that skips the title.
      {"cut by Down", vk::Down, {"menu1.wav"}},
  };
  for (const HelpCase& c : cases) {
    GameScenario s;
    s.AllSounds(Length).KeyAtNextWait(vk::Slash);
    if (c.cutBy != 0) {
      s.WhenStarted(std::string(MenuHelpSounds[1]), [&s, &c] { s.KeyAt(s.Now() + 0.05, c.cutBy); });
    }
    s.Run();
    std::vector<std::string> heard = Heard(s);
    heard.erase(heard.begin(), heard.begin() + 3);  // music, title, the first item
    EXPECT_EQ(heard, WithHelp(MenuHelpSounds, c)) << c.name;
  }
}

TEST(Help, AGamesKeysAreSaidUntilAKeyWhichThenDoesItsOwnWorkButAltDoesNothingMore) {
  const HelpCase cases[] = {
      {"whole", 0, {}},
      {"cut by Alt", vk::Alt, {}},
      {"cut by Right, which moves", vk::Right, {"5nm.wav"}},
  };
  for (const HelpCase& c : cases) {
    GameScenario s;
    s.AllSounds(Length);
    StartGame(s);
    s.KeyAtNextWait(vk::Slash);
    if (c.cutBy != 0) {
      s.WhenStarted(std::string(PlayHelpSounds[1]), [&s, &c] { s.KeyAt(s.Now() + 0.05, c.cutBy); });
    }
    s.Run();
    EXPECT_EQ(s.StartedAfterGreeting(), WithHelp(PlayHelpSounds, c)) << c.name;
  }
}

TEST(Help, TheReviewAndTheLegendSayTheirOwnKeys) {
  GameScenario s;
  s.AllSounds(Length);
  SpeedFiles(s, "fast/", {"wspeedfast.wav"});
  // The one mine flagged wins the game; then the review's keys, and the legend's in a new game.
  s.KeyAtNextWait(vk::Enter);
  s.AtGameStart([](GameState& g) {
    GameScenario::LayBoard(g.model, {"*1", "11"});
    g.FirstReveal = false;
  });
  s.KeysAtNextWaits({vk::Space, vk::Slash, vk::Function(7), vk::Escape, vk::Enter, vk::Function(3),
                     vk::Slash, vk::Escape});
  s.Run();
  std::vector<std::string> heard = Heard(s);
  heard.erase(heard.begin(), std::find(heard.begin(), heard.end(), "wreview.wav") + 1);
  std::vector<std::string> want(ReviewHelpSounds.begin(), ReviewHelpSounds.end());
  for (const char* file : {"fast/wspeedfast.wav", "menu1.wav", "wbegin.wav"})
    want.push_back(file);
  heard.erase(std::find(heard.begin(), heard.end(), "wbegin.wav") + 1,
              std::find(heard.begin(), heard.end(), "wsounds.wav"));  // the first announcement
  for (const char* file : {"wsounds.wav", "wunknown.wav", "unknown.wav", "whelplegend.wav",
                           "wunknown.wav", "unknown.wav"})
    want.push_back(file);
  EXPECT_EQ(heard, want);
}

}  // namespace
}  // namespace tripfield
