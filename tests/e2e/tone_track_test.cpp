#include "tests/e2e/tone_track.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tripfield::testing {
namespace {

constexpr int Rate = 44100;

// Adds a tone of `amplitude` from `start` for `seconds`.
void AddTone(MonoMix& mix, double frequency, double amplitude, double start, double seconds) {
  const auto from = static_cast<std::size_t>(start * Rate);
  const auto to = std::min(mix.samples.size(), static_cast<std::size_t>((start + seconds) * Rate));
  for (std::size_t n = from; n < to; ++n) {
    mix.samples[n] += static_cast<float>(
        amplitude * std::sin(2 * 3.141592653589793 * frequency * static_cast<double>(n) / Rate));
  }
}

TEST(ToneTrack, NamesWhatSoundsInOrderWithNeighboursApartAndTogether) {
  MonoMix mix{std::vector<float>(Rate * 2), Rate};
  const std::vector<ToneSound> tones = {
      {"low", 800, 0.05}, {"mid", 1050, 0.05}, {"high", 1300, 0.05}};
  AddTone(mix, 800, 0.2, 0.10, 0.25);
  AddTone(mix, 1050, 0.2, 0.30, 0.25);  // overlaps the first, one step up
  AddTone(mix, 800, 0.2, 0.70, 0.10);   // the first again, after a gap
  AddTone(mix, 1300, 0.2, 1.00, 0.20);  // two at once
  AddTone(mix, 1050, 0.2, 1.00, 0.20);
  AddTone(mix, 1300, 0.2, 1.50, 0.01);  // a click: too short to count
  AddTone(mix, 800, 0.02, 1.60, 0.30);  // too quiet to count

  const ToneLevels levels = MeasureTones(mix, tones, 0.02, 0.01);
  const std::vector<Onset> onsets = FindOnsets(levels, tones);
  EXPECT_EQ(HeardInOrder(onsets, tones, 0.04),
            (std::vector<std::string>{"low", "mid", "low", "high+mid"}));
  ASSERT_EQ(onsets.size(), 5u);
  const double starts[] = {0.10, 0.30, 0.70, 1.00, 1.00};
  for (std::size_t i = 0; i < onsets.size(); ++i)
    EXPECT_NEAR(onsets[i].seconds, starts[i], 0.02) << i;
  EXPECT_NEAR(MedianLevel(levels, 0, 0.15, 0.30), 0.2, 0.01);
}

}  // namespace
}  // namespace tripfield::testing
