#include "tools/soundpack/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tripfield {
namespace {

Samples Tone(double hz, double seconds, double amplitude, double phase = 0.0) {
  Samples out(static_cast<std::size_t>(seconds * PackSampleRate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(
        amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / PackSampleRate + phase));
  }
  return out;
}

// The shape of a peaky voice: a vowel with short loud moments far above its loudness.
Samples WithBursts(Samples sound, double amplitude, double ms) {
  auto length = static_cast<std::size_t>(ms * PackSampleRate / 1000.0);
  for (std::size_t start : {sound.size() / 5, sound.size() / 2}) {
    for (std::size_t i = start; i < start + length && i < sound.size(); ++i)
      sound[i] *= static_cast<float>(amplitude);
  }
  return sound;
}

TEST(SoundPackLimiterTest, SpeechOfAnyShapeLandsAtTheLoudnessWithItsTruePeakUnderTheCeiling) {
  struct Case {
    std::string what;
    Samples sound;
  };
  const std::vector<Case> cases = {
      {"a steady tone", Tone(300.0, 0.5, 0.05)},
      {"a tone with loud moments", WithBursts(Tone(300.0, 0.6, 0.02), 10.0, 3.0)},
      // Sampled off its crests: the samples read 3 dB under the wave's true peak.
      {"a quarter-rate tone", Tone(PackSampleRate / 4.0, 0.4, 0.1, std::numbers::pi / 4)},
      {"a short word", WithBursts(Tone(180.0, 0.12, 0.02), 10.0, 3.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Samples sound = c.sound;
    NormaliseSpeech(sound, PackLoudnessLufs);
    EXPECT_NEAR(LoudnessLufs(sound), PackLoudnessLufs, 0.1) << "true peak " << TruePeakDb(sound);
    EXPECT_LE(TruePeakDb(sound), PackCeilingDb);
  }
  Samples silence(PackSampleRate / 4, 0.0f);
  NormaliseSpeech(silence, PackLoudnessLufs);
  EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](float s) { return s == 0.0f; }));
}

TEST(SoundPackLimiterTest, TheLimiterActsOnlyAroundAPeakAndMovesSmoothly) {
  // A low vowel, 100 Hz, with one loud moment 3 dB past the ceiling.
  const double quiet = 0.3;
  const double loud = 1.2;
  Samples sound = Tone(100.0, 1.0, quiet);
  const std::size_t from = PackSampleRate / 4;
  const std::size_t to = from + PackSampleRate / 5;
  for (std::size_t i = from; i < to; ++i)
    sound[i] *= static_cast<float>(loud / quiet);
  const Samples original = sound;
  LimitTruePeak(sound, PackCeilingDb);
  EXPECT_LE(TruePeakDb(sound), PackCeilingDb);

  // The gain, where the wave is strong enough to read it.
  std::vector<double> gainDb(sound.size(), NAN);
  for (std::size_t i = 0; i < sound.size(); ++i) {
    if (std::fabs(original[i]) > 0.2) gainDb[i] = 20.0 * std::log10(sound[i] / original[i]);
  }
  const std::size_t ms = PackSampleRate / 1000;
  const auto lookahead = static_cast<std::size_t>(LimiterLookaheadMs * double(ms)) + 1;
  for (std::size_t i = 0; i + lookahead < from; ++i)
    ASSERT_EQ(sound[i], original[i]) << "touched before the peak, at sample " << i;
  // No step: the gain changes by well under a decibel a millisecond, attack and release alike.
  double last = 0.0;
  double steepest = 0.0;
  for (std::size_t i = 0; i < sound.size(); i += ms) {
    std::size_t k = i;
    while (k < i + ms && k < sound.size() && std::isnan(gainDb[k]))
      ++k;
    if (k == i + ms || k == sound.size()) continue;
    steepest = std::max(steepest, std::fabs(gainDb[k] - last));
    last = gainDb[k];
  }
  EXPECT_LT(steepest, 1.0);
  // Held steady through the loud moment, rather than following each cycle of the wave.
  double low = 0.0;
  double high = -100.0;
  for (std::size_t i = from + 10 * ms; i < to; ++i) {
    if (std::isnan(gainDb[i])) continue;
    low = std::min(low, gainDb[i]);
    high = std::max(high, gainDb[i]);
  }
  EXPECT_LT(high - low, 0.25);
  // And let go again once it has passed.
  auto peakDb = [](const Samples& s) { return PeakDb(Samples(s.end() - 1000, s.end())); };
  EXPECT_NEAR(peakDb(sound), peakDb(original), 0.1);
}

}  // namespace
}  // namespace tripfield
