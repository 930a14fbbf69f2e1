#include "tools/soundpack/levels.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  EXPECT_NEAR(seconds, 0.2 + 0.005 + 0.040, 0.002);
  EXPECT_LT(test::LeadingSilenceMs(sound, PackSampleRate), 10.0);
  EXPECT_EQ(sound.front(), 0.0f);  // faded in, so the cut makes no click
  EXPECT_NEAR(sound.back(), 0.0f, 1e-3f);
}

TEST(SoundPackLevelsTest, TrimEndsAVoiceThatStopsInMidSoundWithAFade) {
  // The tone stops at full level, at the buffer's end or before silence. Its last 40 ms fall
  // steadily to nothing, everything before them stays as it was, and the tail is silence.
  const std::size_t fade = PackSampleRate * 40 / 1000;
  const std::size_t window = PackSampleRate * 5 / 1000;
  for (double seconds : {0.03, 0.3}) {
    for (double silenceAfter : {0.0, 0.2}) {
      SCOPED_TRACE(::testing::Message() << seconds << " s, then " << silenceAfter << " s");
      Samples word = Tone(440.0, seconds, 0.5);
      Samples sound = Join(Silence(0.1), word, Silence(silenceAfter));
      TrimSilence(sound);
      auto onset = std::find_if(sound.begin(), sound.end(), [](float s) { return s != 0.0f; });
      auto wordStart = std::find_if(word.begin(), word.end(), [](float s) { return s != 0.0f; });
      const auto length = word.end() - wordStart;
      ASSERT_EQ(sound.end() - onset, length + std::ptrdiff_t(fade)) << "a tail of 40 ms";
      const auto faded = std::min<std::ptrdiff_t>(length, std::ptrdiff_t(fade));
      EXPECT_TRUE(std::equal(wordStart, word.end() - faded, onset)) << "the word changed";
      EXPECT_TRUE(std::all_of(onset + length, sound.end(), [](float s) { return s == 0.0f; }));
      EXPECT_GT(test::EndingBelowPeakDb(sound, PackSampleRate), 40.0);
      if (faded == std::ptrdiff_t(fade)) {
        auto peakOf = [&](std::ptrdiff_t from) {
          float peak = 0.0f;
          for (auto it = from; it < from + std::ptrdiff_t(window); ++it)
            peak = std::max(peak, std::fabs(onset[it]));
          return peak;
        };
        for (std::ptrdiff_t at = length - faded + std::ptrdiff_t(window); at < length;
             at += std::ptrdiff_t(window))
          EXPECT_LT(peakOf(at), peakOf(at - std::ptrdiff_t(window))) << "at sample " << at;
      }
    }
  }
}

TEST(SoundPackLevelsTest, TrimLeavesSilenceAlone) {
  Samples sound = Silence(0.1);
  TrimSilence(sound);
  EXPECT_EQ(sound.size(), Silence(0.1).size());
}

TEST(SoundPackLevelsTest, LoudnessOfShortAndLongSoundsMatchesTheStandard) {
  // A 997 Hz sine of full scale in one channel reads -3.01 LUFS. A sound shorter than one
  // 400 ms block is measured whole; silence below the absolute gate does not dilute a longer one.
  struct Case {
    const char* what;
    Samples sound;
    double lufs;
  };
  const std::vector<Case> cases = {
      {"2 s at -20 dBFS", Tone(997.0, 2.0, 0.1), -23.01},
      {"2 s at full scale", Tone(997.0, 2.0, 1.0), -3.01},
      {"150 ms at -20 dBFS", Tone(997.0, 0.15, 0.1), -23.01},
      {"45 ms at -6 dBFS", Tone(997.0, 0.045, 0.5), -9.03},
      {"10 s, then 10 s of silence", Join(Tone(997.0, 10.0, 0.1), Silence(10.0), {}), -23.1},
      {"silence", Silence(1.0), -300.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(LoudnessLufs(c.sound), c.lufs, 0.15) << c.what;
  }
}

TEST(SoundPackLevelsTest, NormaliseBringsSoundsToOneLoudness) {
  for (double seconds : {0.1, 0.3, 2.0}) {
    for (double amplitude : {0.01, 0.3, 0.99}) {
      Samples sound =
          Join(Tone(300.0, seconds, amplitude), Silence(0.5), Tone(300.0, seconds, amplitude));
      Normalise(sound, PackLoudnessLufs);
      EXPECT_NEAR(LoudnessLufs(sound), PackLoudnessLufs, 0.05) << seconds << " s, " << amplitude;
    }
  }
}

TEST(SoundPackLevelsTest, NormaliseKeepsTheTruePeakUnderTheCeiling) {
  // A quarter-rate sine sampled off its crests: the samples read 3 dB under the wave's true peak.
  Samples sound(PackSampleRate / 2);
  for (std::size_t i = 0; i < sound.size(); ++i) {
    sound[i] = static_cast<float>(
        0.01 * std::sin(std::numbers::pi / 2 * double(i) + std::numbers::pi / 4));
  }
  sound[100] = 0.9f;  // one spike: reaching the loudness would clip it
  Normalise(sound, PackLoudnessLufs);
  EXPECT_NEAR(TruePeakDb(sound), PackCeilingDb, 0.1);
  EXPECT_LT(PeakDb(sound), PackCeilingDb);
  EXPECT_LT(LoudnessLufs(sound), PackLoudnessLufs);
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
