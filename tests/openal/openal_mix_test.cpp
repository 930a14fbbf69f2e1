// Volume, pan and file formats, measured on the loopback mix in decibels.

#include <gtest/gtest.h>

#include <string>

#include "loopback_fixture.h"

namespace tripfield::test {
namespace {

// Below this a channel counts as silent.
constexpr double SilentDb = -80.0;
// Lies below the -200 that LevelDb can return at the least, so it cannot be mistaken for a real
// level. Rows pass this very constant, which makes the exact comparison in the test dependable.
constexpr double Silent = -1000.0;  // expected level meaning "silent"

struct LevelCase {
  const char* name;
  ToneSpec spec;
  std::int32_t volume;
  std::int32_t pan;
  double leftDb;  // relative to the file's own level on that side, or Silent
  double rightDb;
};
void PrintTo(const LevelCase& row, std::ostream* out) {
  *out << row.name;
}

class MixLevelTest : public LoopbackTest, public ::testing::WithParamInterface<LevelCase> {};

// Levels are taken from 0.05 to 0.2 s, inside the tone, so that its start and its end do not pull
// the average down.
TEST_P(MixLevelTest, EachChannelComesOutAtItsExpectedLevel) {
  const LevelCase& row = GetParam();
  const BufferRef tone = Load(row.spec);
  ASSERT_TRUE(tone);
  ASSERT_TRUE(device->SetVolume(tone, row.volume));
  ASSERT_TRUE(device->SetPan(tone, row.pan));
  ASSERT_TRUE(device->Play(tone, 0));
  const Mix mix = Render(0.3);

  const double ownLeft = AmplitudeDb(row.spec.amplitude);
  // A mono file sounds on both sides at its one amplitude; rightAmplitude counts only when there
  // are two channels.
  const double ownRight =
      AmplitudeDb(row.spec.channels == 2 ? row.spec.rightAmplitude : row.spec.amplitude);
  // Subtracting the file's own level leaves what volume and pan did. The right side of Stereo has
  // amplitude 0.25, or -12.04 dB; volume -1000 brings it to about -22.04, and the difference is
  // the -10 of the row.
  const auto check = [&](int channel, double own, double expected) {
    const double level = mix.LevelDb(channel, 0.05, 0.2);
    if (expected == Silent) {
      EXPECT_LT(level, SilentDb) << "channel " << channel;
    } else {
      EXPECT_NEAR(level - own, expected, LevelTolerance) << "channel " << channel;
    }
  };
  check(0, ownLeft, row.leftDb);
  check(1, ownRight, row.rightDb);
}

constexpr ToneSpec Mono{};
// The sides differ by 6 dB, so swapped or merged channels would not pass the level checks.
constexpr ToneSpec Stereo{.channels = 2, .amplitude = 0.5, .rightAmplitude = 0.25};

// Volume and pan count in hundredths of a decibel. Pan lowers the side it turns away from and
// leaves the other as it was, and the two settings add up: in PanAndVolume the left gets -6 - 10 =
// -16 and the right -6.
INSTANTIATE_TEST_SUITE_P(
    VolumeAndPan, MixLevelTest,
    ::testing::Values(LevelCase{"FullVolumeCentred", Mono, 0, 0, 0.0, 0.0},
                      LevelCase{"Volume1000", Mono, -1000, 0, -10.0, -10.0},
                      LevelCase{"Volume600", Mono, -600, 0, -6.0, -6.0},
                      LevelCase{"Volume2500", Mono, -2500, 0, -25.0, -25.0},
                      LevelCase{"VolumeSilent", Mono, -10000, 0, Silent, Silent},
                      LevelCase{"PanRight1000", Mono, 0, 1000, -10.0, 0.0},
                      LevelCase{"PanLeft1000", Mono, 0, -1000, 0.0, -10.0},
                      LevelCase{"PanLeft300", Mono, 0, -300, 0.0, -3.0},
                      LevelCase{"PanRight2400", Mono, 0, 2400, -24.0, 0.0},
                      LevelCase{"PanFullRight", Mono, 0, 10000, Silent, 0.0},
                      LevelCase{"PanFullLeft", Mono, 0, -10000, 0.0, Silent},
                      LevelCase{"PanAndVolume", Mono, -600, 1000, -16.0, -6.0},
                      LevelCase{"StereoCentred", Stereo, 0, 0, 0.0, 0.0},
                      LevelCase{"StereoVolume", Stereo, -1000, 0, -10.0, -10.0},
                      LevelCase{"StereoPanRight", Stereo, 0, 1000, -10.0, 0.0},
                      LevelCase{"StereoFullLeft", Stereo, 0, -10000, 0.0, Silent}),
    [](const auto& row) { return std::string(row.param.name); });

// With nothing recorded on the right, sound there could only have leaked over from the left.
TEST_F(LoopbackTest, TheChannelsOfAStereoFileStayOnTheirOwnSides) {
  const BufferRef leftOnly = Load({.channels = 2, .amplitude = 0.5, .rightAmplitude = 0.0});
  ASSERT_TRUE(device->Play(leftOnly, 0));
  const Mix mix = Render(0.3);
  EXPECT_NEAR(mix.LevelDb(0, 0.05, 0.2), AmplitudeDb(0.5), LevelTolerance);
  EXPECT_LT(mix.LevelDb(1, 0.05, 0.2), SilentDb);
}

struct FormatCase {
  const char* name;
  int bits;
  int channels;
  int sampleRate;
};
void PrintTo(const FormatCase& row, std::ostream* out) {
  *out << row.name;
}

class FileFormatTest : public LoopbackTest, public ::testing::WithParamInterface<FormatCase> {};

// The end time checks the sample rate and the level checks the sample size. Data at 11025 Hz
// played as 22050 would be over after 0.1 s instead of 0.2, and samples scaled wrongly for their
// width would miss amplitude 0.5.
TEST_P(FileFormatTest, PlaysForItsLengthAtItsLevel) {
  const FormatCase& row = GetParam();
  // Both amplitudes are equal so that the same two level checks fit mono and stereo rows.
  const ToneSpec spec{.sampleRate = row.sampleRate,
                      .channels = row.channels,
                      .bits = row.bits,
                      .seconds = 0.2,
                      .amplitude = 0.5,
                      .rightAmplitude = 0.5};
  const BufferRef tone = Load(spec);
  ASSERT_TRUE(tone);
  // The buffer reports the rate of its file, whatever rate the mix is rendered at.
  EXPECT_EQ(device->GetFrequency(tone), static_cast<std::uint32_t>(row.sampleRate));
  ASSERT_TRUE(device->Play(tone, 0));
  const Mix mix = Render(0.3);
  EXPECT_NEAR(mix.EndOfSound(), 0.2, TimeTolerance);
  EXPECT_NEAR(mix.LevelDb(0, 0.05, 0.15), AmplitudeDb(0.5), LevelTolerance);
  EXPECT_NEAR(mix.LevelDb(1, 0.05, 0.15), AmplitudeDb(0.5), LevelTolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, FileFormatTest,
                         ::testing::Values(FormatCase{"Mono8Bit11025", 8, 1, 11025},
                                           FormatCase{"Mono16Bit22050", 16, 1, 22050},
                                           FormatCase{"Stereo8Bit22050", 8, 2, 22050},
                                           FormatCase{"Stereo16Bit44100", 16, 2, 44100},
                                           FormatCase{"Mono16Bit48000", 16, 1, 48000},
                                           FormatCase{"Mono24Bit48000", 24, 1, 48000},
                                           FormatCase{"StereoFloat44100", 32, 2, 44100}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tripfield::test
