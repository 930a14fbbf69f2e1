// The volume keys through the whole game, heard on OpenAL Soft's loopback mix. The simulated
// platform's clock drives the mix: each event pump renders the time gone by since the last.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/program.h"
#include "mix_levels.h"
#include "platform/key_codes.h"
#include "platform/simulated/simulated_platform.h"
#include "sound/openal/openal_device.h"
#include "speech/sound_files.h"
#include "tone_files.h"

namespace tripfield::test {
namespace {

constexpr int Rate = 22050;
constexpr double Silent = -100;  // dB: below this nothing is heard

// The game with every recording a tone of `wordAmplitude` and the music one of `songAmplitude`,
// so that a measure hears only one of them. The keys come one a second from 6 s on, in the main
// menu, where the intro has left the music at its faded level.
class LoopbackGame {
 public:
  LoopbackGame(double songAmplitude, double wordAmplitude) {
    for (std::string_view file : PackSoundFiles) {
      folder.WriteTone(std::string(file), {.seconds = 0.3, .hz = 660, .amplitude = wordAmplitude});
    }
    folder.WriteTone(std::string(SongSound), {.seconds = 1.0, .amplitude = songAmplitude});
    platform.SetExecutableFolder(folder.AppPath());
    platform.SetIdleLimit(2);
    start_ = clock.Now();
    platform.OnPump([this](int) {
      const auto due = static_cast<long>((clock.Now() - start_) * Rate);
      if (due > rendered_) {
        mix.Append(Mix{device->Render(static_cast<int>(due - rendered_)), Rate});
        rendered_ = due;
      }
    });
  }

  // Plays the keys, the n-th at 6 + n seconds, and answers the level of the mix from `from` to
  // `to` seconds after each.
  std::vector<double> LevelsAfter(const std::vector<std::pair<std::int16_t, std::int16_t>>& keys,
                                  double from, double to) {
    for (std::size_t n = 0; n < keys.size(); ++n)
      platform.PressKeyAt(start_ + KeyTime(n), keys[n].first, keys[n].second);
    program.Main();
    std::vector<double> levels;
    for (std::size_t n = 0; n < keys.size(); ++n)
      levels.push_back(mix.LevelDb(0, KeyTime(n) + from, KeyTime(n) + to));
    return levels;
  }

  static double KeyTime(std::size_t n) { return 6.0 + static_cast<double>(n); }

  TempFolder folder;
  VirtualClock clock;
  SimulatedPlatform platform{clock};
  std::unique_ptr<OpenAlDevice> device = OpenAlDevice::CreateLoopback(Rate);
  Program program{platform, *device};
  Mix mix{{}, Rate};

 private:
  double start_ = 0;
  long rendered_ = 0;
};

// Each level less the first, rounded to whole decibels for the message.
std::vector<double> Relative(const std::vector<double>& levels) {
  std::vector<double> relative;
  for (double level : levels)
    relative.push_back(level < Silent ? -200 : level - levels.front());
  return relative;
}

void ExpectLevels(const std::vector<double>& heard, const std::vector<double>& expected) {
  ASSERT_EQ(heard.size(), expected.size());
  for (std::size_t n = 0; n < heard.size(); ++n) {
    if (expected[n] < Silent) {
      EXPECT_LT(heard[n], Silent) << "after key " << n;
    } else {
      EXPECT_NEAR(heard[n], expected[n], 0.5) << "after key " << n;
    }
  }
}

TEST(VolumeKeysLoopback, TheMusicStepsThreeDecibelsUpToSixAboveItsLevelAndDownToSilence) {
  LoopbackGame game(0.5, 0.0);
  ASSERT_NE(game.device, nullptr);
  const std::int16_t up = vk::Function(9);
  const std::int16_t down = vk::Function(8);
  // F4 is not a menu key: the first key, an edge of nothing, measures the usual level.
  std::vector<std::pair<std::int16_t, std::int16_t>> keys = {
      {vk::Function(4), 0}, {up, 0}, {up, 0}, {up, 0}};
  for (int n = 0; n < 12; ++n)
    keys.push_back({down, 0});
  const std::vector<double> levels = game.LevelsAfter(keys, 0.4, 0.95);
  ExpectLevels(Relative(levels),
               {0, 3, 6, 6, 3, 0, -3, -6, -9, -12, -15, -18, -21, -24, -200, -200});
  // The faded music under the menu, a tone of amplitude 0.5, is 18 dB below it.
  EXPECT_NEAR(levels.front(), AmplitudeDb(0.5) - 18, 0.5);
}

TEST(VolumeKeysLoopback, SpeechAndEffectsStepDownTwentyFourDecibelsAndBackToTheirOwnLevel) {
  LoopbackGame game(0.0, 0.5);
  ASSERT_NE(game.device, nullptr);
  // Each step's word is heard at the new level; at the top and the bottom it stays there.
  std::vector<std::pair<std::int16_t, std::int16_t>> keys = {{vk::Function(9), ShiftBit}};
  for (int n = 0; n < 9; ++n)
    keys.push_back({vk::Function(8), ShiftBit});
  for (int n = 0; n < 9; ++n)
    keys.push_back({vk::Function(9), ShiftBit});
  const std::vector<double> levels = game.LevelsAfter(keys, 0.05, 0.25);
  ExpectLevels(Relative(levels),
               {0, -3, -6, -9, -12, -15, -18, -21, -24, -24, -21, -18, -15, -12, -9, -6, -3, 0, 0});
  EXPECT_NEAR(levels.front(), AmplitudeDb(0.5), 0.5);
}

}  // namespace
}  // namespace tripfield::test
