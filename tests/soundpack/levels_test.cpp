#include "tools/soundpack/levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/soundpack/sound_measure.h"
#include "tools/soundpack/resample.h"

namespace tripfield {
namespace {

Samples Tone(double hz, double seconds, double amplitude, int rate = PackSampleRate) {
  Samples out(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
  }
  return out;
}

Samples Silence(double seconds) {
  return Samples(static_cast<std::size_t>(seconds * PackSampleRate), 0.0f);
}

Samples Join(const Samples& a, const Samples& b, const Samples& c) {
  Samples out = a;
  out.insert(out.end(), b.begin(), b.end());
  out.insert(out.end(), c.begin(), c.end());
  return out;
}

TEST(SoundPackLevelsTest, TrimKeepsTheSoundWithAShortLeadAndTail) {
  // Faint noise in the pauses (60 dB down) counts as silence.
  Samples lead = Silence(0.5);
  Samples tail = Silence(0.7);
  for (std::size_t i = 0; i < lead.size(); i += 7)
    lead[i] = 0.0005f;
  Samples sound = Join(lead, Tone(440.0, 0.2, 0.5), tail);
  TrimSilence(sound);
  double seconds = double(sound.size()) / PackSampleRate;
  EXPECT_NEAR(seconds, 0.2 + 0.002 + 0.040, 0.002);
  EXPECT_LT(test::LeadingSilenceMs(sound, PackSampleRate), 10.0);
  EXPECT_EQ(sound.front(), 0.0f);  // faded in, so the cut makes no click
  EXPECT_NEAR(sound.back(), 0.0f, 1e-3f);
}

TEST(SoundPackLevelsTest, TrimLeavesSilenceAlone) {
  Samples sound = Silence(0.1);
  TrimSilence(sound);
  EXPECT_EQ(sound.size(), Silence(0.1).size());
}

TEST(SoundPackLevelsTest, NormaliseBringsSoundsToOneLevel) {
  for (double amplitude : {0.01, 0.3, 0.99}) {
    Samples sound = Join(Tone(300.0, 0.3, amplitude), Silence(0.5), Tone(300.0, 0.3, amplitude));
    Normalise(sound);
    EXPECT_NEAR(GatedLevelDb(sound), PackLevelDb, 0.1) << amplitude;
  }
}

TEST(SoundPackLevelsTest, NormaliseNeverPassesTheCeiling) {
  // One spike in a quiet tone: reaching the level would clip it.
  Samples sound = Tone(300.0, 0.5, 0.01);
  sound[100] = 0.9f;
  Normalise(sound);
  EXPECT_NEAR(PeakDb(sound), PackCeilingDb, 0.01);
  EXPECT_LT(GatedLevelDb(sound), PackLevelDb);
}

TEST(SoundPackLevelsTest, ResampleKeepsPitchLengthAndLevel) {
  Samples sound = Resample(Tone(1000.0, 1.0, 0.5, 16000), 16000, PackSampleRate);
  EXPECT_NEAR(double(sound.size()), PackSampleRate, 2.0);
  EXPECT_NEAR(test::DominantHz(sound, PackSampleRate), 1000.0, 2.0);
  Samples middle(sound.begin() + 1000, sound.end() - 1000);  // away from the edges
  EXPECT_NEAR(PeakDb(middle), 20.0 * std::log10(0.5), 0.2);
}

TEST(SoundPackLevelsTest, ResampleDownStopsAliasing) {
  // 10 kHz cannot exist at 16 kHz: it must vanish rather than fold back to 6 kHz.
  Samples sound = Resample(Tone(10000.0, 0.5, 0.5), PackSampleRate, 16000);
  Samples middle(sound.begin() + 500, sound.end() - 500);
  EXPECT_LT(PeakDb(middle), -30.0);
}

}  // namespace
}  // namespace tripfield
