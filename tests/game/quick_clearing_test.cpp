// F10 and the three ways a flood clear is heard, timed on the simulated clock.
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

// The large board with mines down column 9 and along the bottom row: Enter in the top-left
// corner clears the 10 x 8 cells above and left of them, 80 in all.
std::vector<std::string> EightyCells() {
  std::vector<std::string> rows(11, std::string(39, '.'));
  for (std::string& row : rows)
    row[8] = '*';
  rows[10].replace(0, 9, std::string(9, '*'));
  return rows;
}

constexpr double EnterAt = 40.0;

TEST(QuickClearing, EachStepOfF10IsSaidAndAnEightyCellClearHoldsTheGameAsItSays) {
  const struct {
    int presses;
    std::vector<std::string> words;
    int ticks;
    double interval;  // between ticks
    double hold;      // from Enter to the count
  } cases[] = {
      // The usual clear: a tick each quarter second, 20 s, then 0.2 s before the count.
      {0, {}, 80, 0.25, 20.2},
      {1, {"wclearingquarter.wav"}, 80, 0.0625, 5.2},
      {2, {"wclearingquarter.wav", "wclearingcount.wav"}, 1, 0, 0.45},
      {3, {"wclearingquarter.wav", "wclearingcount.wav", "wclearingoff.wav"}, 80, 0.25, 20.2},
  };
  for (const auto& c : cases) {
    GameScenario s;
    s.AllSounds(0.2).KeysAtNextWaits({vk::Down, vk::Down, vk::Enter});
    for (int n = 0; n < c.presses; ++n)
      s.KeyAtNextWait(vk::Function(10));
    s.KeyAt(EnterAt, vk::Enter);
    s.AtGameStart([](GameState& g) { GameScenario::LayBoard(g.model, EightyCells()); });
    s.Run();
    std::vector<std::string> words;
    std::vector<double> ticks;
    for (const Heard& h : s.Transcript()) {
      if (h.kind != Heard::Kind::Started) continue;
      if (h.file.starts_with("wclearing")) words.push_back(h.file);
      if (h.file == ClearedTickSound) ticks.push_back(h.time);
    }
    EXPECT_EQ(words, c.words) << c.presses;
    ASSERT_EQ(static_cast<int>(ticks.size()), c.ticks) << c.presses;
    for (std::size_t n = 1; n < ticks.size(); ++n)
      ASSERT_NEAR(ticks[n] - ticks[n - 1], c.interval, 1e-4) << c.presses << ", tick " << n;
    const Heard* count = s.FirstStart("80nm.wav");
    ASSERT_NE(count, nullptr) << c.presses;
    EXPECT_NEAR(count->time - EnterAt, c.hold, 0.01) << c.presses;
    const std::vector<std::string> started = s.Started();
    EXPECT_THAT(std::vector(started.end() - 3, started.end()),
                ElementsAre("80nm.wav", "wcellscleared.wav", "empty.wav"))
        << c.presses;
  }
}

}  // namespace
}  // namespace tripfield
