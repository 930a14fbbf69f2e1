#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "tests/support/game_scenario.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;
using testing::GameScenario;
using testing::Heard;

// What was heard from a mark on, as "start menu2.wav" and "stop menu1.wav", the music left out.
std::vector<std::string> Events(const GameScenario& s, std::size_t from) {
  std::vector<std::string> events;
  for (std::size_t i = from; i < s.Transcript().size(); ++i) {
    const Heard& h = s.Transcript()[i];
    if (h.file == "song.wav") continue;
    events.push_back((h.kind == Heard::Kind::Started ? "start " : "stop ") + h.file);
  }
  return events;
}

std::size_t MarkAtLastStart(const GameScenario& s, const std::string& file) {
  std::size_t mark = s.Transcript().size();
  for (std::size_t i = 0; i < s.Transcript().size(); ++i) {
    if (s.Transcript()[i].kind == Heard::Kind::Started && s.Transcript()[i].file == file) mark = i;
  }
  return mark;
}

// The seconds clock is single precision: at ten in the morning it moves in steps of 1/256 s,
// and each timed wait may run over by one step.
constexpr double ClockStep = 1.0 / 256;
constexpr double Fade = 1.7;
constexpr double FadeTolerance = 17 * ClockStep;

TEST(Intro, TheMusicLoopsAtMinus1000AndSinksTo1800In17StepsOnceTheTitleEnds) {
  GameScenario s;
  s.AllSounds(0.2).Sound("title.wav", 3.0);
  s.Run();

  const Heard& music = s.Transcript().front();
  EXPECT_EQ(music.file, "song.wav");
  EXPECT_EQ(music.time, 0);
  EXPECT_EQ(music.volume, -1000);
  EXPECT_TRUE(music.looping);
  EXPECT_NEAR(s.FirstStart("title.wav")->time, 2.0, ClockStep);

  // The first volume set on the music is its start; the fade's steps follow the title's end.
  const double worldStart = s.clock.Now() - s.Now();
  const auto volumes = s.device.CallsNamed("SetVolume");
  ASSERT_FALSE(volumes.empty());
  const std::uint32_t musicBuffer = volumes.front().handle;
  std::vector<int> fade;
  double last = 5.0;
  for (const auto& call : volumes) {
    const double time = call.time - worldStart;
    if (call.handle != musicBuffer || time < 5.0) continue;
    fade.push_back(static_cast<int>(call.args.at(0)));
    EXPECT_NEAR(time - last, 0.1, ClockStep) << fade.back();
    last = time;
  }
  std::vector<int> expected;
  for (int v = -1000; v >= -1800; v -= 50)
    expected.push_back(v);
  EXPECT_EQ(fade, expected);
  EXPECT_EQ(s.FirstStart("menu1.wav")->time, last);  // the menu follows the last step
  EXPECT_NEAR(last, 5.0 + Fade, FadeTolerance);
}

TEST(Intro, AKeySkipsTheTitleAndOnlyAKeyDuringTheFadeReachesTheMenu) {
  const struct {
    double keyAt;
    double titleEnds;  // stopped by the key, or played to its end at 5 s
    std::vector<std::string> menuSays;
  } cases[] = {
      // Held until the title wait's first pump: the title stops as soon as it starts.
      {1.0, 2.0, {"menu1.wav"}},
      {3.0, 3.0, {"menu1.wav"}},
      // The fade reads no key; the menu's first pump takes it.
      {6.0, 5.0, {"menu1.wav", "menu2.wav"}},
  };
  for (const auto& c : cases) {
    GameScenario s;
    s.AllSounds(0.2).Sound("title.wav", 3.0).KeyAt(c.keyAt, vk::Down);
    s.Run();
    const std::string when = "key at " + std::to_string(c.keyAt);
    const bool stopped = c.titleEnds < 5.0;
    std::vector<std::string> menuSays;
    bool titleStopped = false;
    for (const Heard& h : s.Transcript()) {
      if (h.file == "title.wav" && h.kind == Heard::Kind::Stopped) {
        titleStopped = true;
        EXPECT_NEAR(h.time, c.titleEnds, ClockStep) << when;
      }
      if (h.file.starts_with("menu") && h.kind == Heard::Kind::Started) {
        EXPECT_NEAR(h.time, c.titleEnds + Fade, FadeTolerance) << when;
        menuSays.push_back(h.file);
      }
    }
    EXPECT_EQ(titleStopped, stopped) << when;
    EXPECT_EQ(menuSays, c.menuSays) << when;
    EXPECT_EQ(s.Game().MenuItem, static_cast<std::int16_t>(c.menuSays.size())) << when;
  }
}

TEST(MainMenu, StopsAtBothEndsAndSpeaksTheSameItemAgain) {
  GameScenario s;
  s.AllSounds(0.2).KeysAtNextWaits({vk::Up, vk::Letter('K'), vk::Letter('L'), vk::Down, vk::Right,
                                    vk::Right, vk::Letter('J'), vk::Letter('I'), vk::Left, vk::Up,
                                    vk::Up});
  s.Run();
  EXPECT_THAT(
      s.Started(MarkAtLastStart(s, "title.wav") + 1),
      ElementsAre("menu1.wav", "menu1.wav", "menu2.wav", "menu3.wav", "menu4.wav", "menu5.wav",
                  "menu5.wav", "menu4.wav", "menu3.wav", "menu2.wav", "menu1.wav", "menu1.wav"));
}

TEST(MainMenu, AnyOtherKeyPlaysTheErrorSoundToItsEndAndSpeaksTheItemAgain) {
  GameScenario s;
  s.AllSounds(0.2).KeysAtNextWaits({vk::Down, vk::Space, vk::Escape});
  s.Run();
  EXPECT_THAT(Events(s, MarkAtLastStart(s, "menu1.wav") + 1),
              ElementsAre("stop menu1.wav", "start menu2.wav",                       // Down
                          "stop menu2.wav", "start error.wav", "start menu2.wav",    // Space
                          "stop menu2.wav", "start error.wav", "start menu2.wav"));  // Escape
  EXPECT_EQ(s.Game().MenuItem, 2);
}

TEST(MainMenu, OpensOnItemOneWithTheBookmarkClearedAfterAQuitTheLegendAndAGame) {
  const std::int16_t Enter = vk::Enter;
  const std::int16_t Down = vk::Down;
  const std::int16_t Bookmark = vk::Letter('M');
  const struct {
    const char* away;
    std::vector<std::int16_t> keys;  // from the menu and back to it
    bool oneMineLeft;                // the game starts with one mine to flag and win
  } cases[] = {
      {"a quit", {Down, Enter, Bookmark, vk::Letter('Q'), vk::Letter('Y')}, false},
      {"the legend", {Down, Down, Down, Enter, vk::Escape}, false},
      {"a game", {Down, Enter, Bookmark, vk::Space, Enter}, true},
  };
  for (const auto& c : cases) {
    GameScenario s;
    s.AllSounds(0.2);
    if (c.oneMineLeft) {
      s.AtGameStart([](GameState& g) { GameScenario::LayBoard(g.model, {"*1", "11"}); });
    }
    for (std::int16_t key : c.keys)
      s.KeyAtNextWait(key);
    // Back in the menu: Enter starts the first item's board, and comma finds no bookmark.
    s.KeysAtNextWaits({Enter, vk::Comma});
    s.Run();

    EXPECT_THAT(s.Started(MarkAtLastStart(s, "menu1.wav")),
                ElementsAre("menu1.wav", "wbegin.wav", "unknown.wav", "error.wav"))
        << c.away;
    EXPECT_EQ(s.Model().size.Rows, 8) << c.away;
    EXPECT_EQ(s.Model().size.Cols, 8) << c.away;
    EXPECT_EQ(s.Model().size.Mines, 10) << c.away;
    EXPECT_EQ(s.FirstStart("wcongratz.wav") != nullptr, c.oneMineLeft) << c.away;
    for (const Heard& h : s.Transcript()) {
      if (h.file == "song.wav" && h.kind == Heard::Kind::Stopped) {
        EXPECT_EQ(h.time, s.Now()) << c.away << ": the music stopped before the end";
      }
    }
  }
}

}  // namespace
}  // namespace tripfield
