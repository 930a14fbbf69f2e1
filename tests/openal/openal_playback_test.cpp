// Playing, stopping, looping, positions, frequency and copies, heard on the loopback mix.

#include <gtest/gtest.h>

#include "loopback_fixture.h"

namespace tripfield::test {
namespace {

using PlaybackTest = LoopbackTest;

// Each test loads a generated sine tone, gives the device some calls, renders a stretch of the mix
// and checks two things: the status the device reports and the sound that was heard. Rendering is
// what moves the sounds on, so the seconds rendered between two calls decide where a buffer stands
// when the second call reaches it. Expected ends follow from that sum: the tone's length less the
// part already played or skipped. Level checks look at a window inside the tone, away from its
// start and end.
TEST_F(PlaybackTest, PlaysAndStopsByItselfAtItsEnd) {
  const BufferRef tone = Load({.seconds = 0.25});
  ASSERT_TRUE(tone);
  // Zero means loaded but not playing. A released buffer gives no value at all instead.
  EXPECT_EQ(device->GetStatus(tone), 0u);
  ASSERT_TRUE(device->Play(tone, 0));
  EXPECT_EQ(device->GetStatus(tone), DSBSTATUS_PLAYING);

  // The first 0.2 s leaves 0.05 s of the tone unplayed, and the second runs past its end. The two
  // pieces are joined so that the end is measured from the call to Play.
  Mix mix = Render(0.2);
  EXPECT_EQ(device->GetStatus(tone), DSBSTATUS_PLAYING);
  mix.Append(Render(0.2));
  EXPECT_EQ(device->GetStatus(tone), 0u);

  EXPECT_NEAR(mix.EndOfSound(), 0.25, TimeTolerance);
  // A mono tone is expected on both sides at its full amplitude, not shared out between them.
  EXPECT_NEAR(mix.LevelDb(0, 0.05, 0.2), AmplitudeDb(0.5), LevelTolerance);
  EXPECT_NEAR(mix.LevelDb(1, 0.05, 0.2), AmplitudeDb(0.5), LevelTolerance);
}

TEST_F(PlaybackTest, AfterPlayingToItsEndPlayStartsAgainFromTheBeginning) {
  const BufferRef tone = Load({.seconds = 0.25});
  ASSERT_TRUE(device->Play(tone, 0));
  // Past the 0.25 s end, so the second Play has to rewind: going on from the old position would
  // give silence.
  Render(0.3);
  ASSERT_TRUE(device->Play(tone, 0));
  EXPECT_NEAR(Render(0.4).EndOfSound(), 0.25, TimeTolerance);
}

TEST_F(PlaybackTest, StopKeepsThePositionAndPlayGoesOnFromIt) {
  const BufferRef tone = Load({.seconds = 0.25});
  ASSERT_TRUE(device->Play(tone, 0));
  Render(0.1);
  ASSERT_TRUE(device->Stop(tone));
  EXPECT_EQ(device->GetStatus(tone), 0u);
  // Compared exactly, as a mix in which nothing is heard has its end at 0.0.
  EXPECT_EQ(Render(0.1).EndOfSound(), 0.0);

  ASSERT_TRUE(device->Play(tone, 0));
  // 0.1 s of the 0.25 s was heard before the stop, so 0.15 s is left. The silent 0.1 s rendered
  // while stopped must not count.
  EXPECT_NEAR(Render(0.3).EndOfSound(), 0.15, TimeTolerance);
}

TEST_F(PlaybackTest, LoopingPlaysOnPastItsEndUntilPlayedWithoutTheLoop) {
  const BufferRef tone = Load({.seconds = 0.1});
  ASSERT_TRUE(device->Play(tone, DSBPLAY_LOOPING));
  // Three and a half passes of the 0.1 s tone: the loop is caught halfway, with 0.05 s of its pass
  // to go.
  Mix mix = Render(0.35);
  EXPECT_EQ(device->GetStatus(tone), DSBSTATUS_PLAYING);
  // The quietest moment is tested, not the mean, so that a short gap where the end meets the
  // beginning would show.
  EXPECT_GT(mix.QuietestDb(0.0, 0.35), AmplitudeDb(0.5) - 3.0);

  // Played again without the loop it finishes the pass it is in, as DirectSound does.
  ASSERT_TRUE(device->Play(tone, 0));
  EXPECT_EQ(device->GetStatus(tone), DSBSTATUS_PLAYING);
  EXPECT_NEAR(Render(0.2).EndOfSound(), 0.05, TimeTolerance);
  EXPECT_EQ(device->GetStatus(tone), 0u);
}

// A position set in each state of the buffer: playing goes on from there, now or at the next
// Play. A stereo file checks that both of its channels move together; files converted to 16 bits
// check that the offset counts in the file's own frames.
enum class Moment { Fresh, AfterItsEnd, Stopped, Playing };

struct PositionCase {
  const char* name;
  Moment moment;
  int channels;
  int bits = 16;  // 32: float
};
// GoogleTest finds this by its argument type and prints the name in its messages in place of the
// raw bytes of the row.
void PrintTo(const PositionCase& row, std::ostream* out) {
  *out << row.name;
}

class StartPositionTest : public LoopbackTest,
                          public ::testing::WithParamInterface<PositionCase> {};

TEST_P(StartPositionTest, PlayingGoesOnFromThePositionSet) {
  const PositionCase& row = GetParam();
  const ToneSpec spec{.channels = row.channels, .bits = row.bits, .seconds = 0.25};
  const BufferRef tone = Load(spec);
  ASSERT_TRUE(tone);
  if (row.moment != Moment::Fresh) {
    ASSERT_TRUE(device->Play(tone, 0));
    // 0.3 s runs past the end. 0.05 s stops well short of the 0.15 s set below, so a position that
    // was ignored would leave 0.20 s to hear and not 0.10 s.
    Render(row.moment == Moment::AfterItsEnd ? 0.3 : 0.05);
  }
  if (row.moment == Moment::Stopped) {
    ASSERT_TRUE(device->Stop(tone));
  }

  ASSERT_TRUE(device->SetCurrentPosition(tone, Offset(spec, 0.15)));
  // A buffer already playing gets no second Play: the new position must take hold in the running
  // sound.
  if (row.moment != Moment::Playing) {
    ASSERT_TRUE(device->Play(tone, 0));
  }
  const Mix mix = Render(0.3);
  EXPECT_NEAR(mix.EndOfSound(), 0.10, TimeTolerance);
  EXPECT_NEAR(mix.LevelDb(0, 0.02, 0.08), AmplitudeDb(0.5), LevelTolerance);
  EXPECT_NEAR(mix.LevelDb(1, 0.02, 0.08), AmplitudeDb(0.5), LevelTolerance);
}

// The last argument names each test after its row. GoogleTest takes only letters, digits and
// underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Moments, StartPositionTest,
                         ::testing::Values(PositionCase{"FreshMono", Moment::Fresh, 1},
                                           PositionCase{"AfterItsEndMono", Moment::AfterItsEnd, 1},
                                           PositionCase{"StoppedMono", Moment::Stopped, 1},
                                           PositionCase{"PlayingMono", Moment::Playing, 1},
                                           PositionCase{"FreshStereo", Moment::Fresh, 2},
                                           PositionCase{"StoppedStereo", Moment::Stopped, 2},
                                           PositionCase{"PlayingStereo", Moment::Playing, 2},
                                           PositionCase{"Fresh8Bit", Moment::Fresh, 1, 8},
                                           PositionCase{"Fresh24Bit", Moment::Fresh, 1, 24},
                                           PositionCase{"FreshFloat", Moment::Fresh, 1, 32},
                                           PositionCase{"Playing24BitStereo", Moment::Playing, 2,
                                                        24}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PlaybackTest, FrequencySetsTheRateAndZeroGoesBackToTheFilesOwn) {
  const BufferRef tone = Load({.sampleRate = 22050, .seconds = 0.25});
  EXPECT_EQ(device->GetFrequency(tone), 22050u);

  ASSERT_TRUE(device->SetFrequency(tone, 44100));
  EXPECT_EQ(device->GetFrequency(tone), 44100u);
  ASSERT_TRUE(device->Play(tone, 0));
  // At 44100 samples a second the 22050 Hz file is through in half its time: 0.25 s becomes 0.125
  // s.
  EXPECT_NEAR(Render(0.3).EndOfSound(), 0.125, TimeTolerance);

  // Set after the sound has ended, so the next Play covers the whole file at the restored rate.
  ASSERT_TRUE(device->SetFrequency(tone, DSBFREQUENCY_ORIGINAL));
  EXPECT_EQ(device->GetFrequency(tone), 22050u);
  ASSERT_TRUE(device->Play(tone, 0));
  EXPECT_NEAR(Render(0.3).EndOfSound(), 0.25, TimeTolerance);
}

TEST_F(PlaybackTest, CopiesOfOneBufferPlayTogetherAndEachHasItsOwnSettings) {
  const BufferRef original = Load({.seconds = 0.25});
  const BufferRef copy = device->DuplicateSoundBuffer(soundDevice, original);
  ASSERT_TRUE(copy);
  ASSERT_NE(copy, original);

  // Started in the same mix, the two add up in phase: twice the amplitude.
  ASSERT_TRUE(device->Play(original, 0));
  ASSERT_TRUE(device->Play(copy, 0));
  const Mix both = Render(0.3);
  EXPECT_NEAR(both.LevelDb(0, 0.05, 0.2), AmplitudeDb(1.0), LevelTolerance);

  // DirectSound counts volume in hundredths of a decibel, so this is 100 dB down. The level falls
  // back to that of one tone only if the original keeps its own volume.
  ASSERT_TRUE(device->SetVolume(copy, -10000));
  ASSERT_TRUE(device->Play(original, 0));
  ASSERT_TRUE(device->Play(copy, 0));
  EXPECT_NEAR(Render(0.3).LevelDb(1, 0.05, 0.2), AmplitudeDb(0.5), LevelTolerance);
}

TEST_F(PlaybackTest, ACopyPlaysOnWhenTheOriginalIsReleased) {
  const BufferRef original = Load({.seconds = 0.25});
  const BufferRef copy = device->DuplicateSoundBuffer(soundDevice, original);
  ASSERT_TRUE(device->Play(original, 0));
  ASSERT_TRUE(device->Play(copy, 0));
  Mix mix = Render(0.1);

  // Released while both are sounding, 0.1 s in. The copy has to run on to the full 0.25 s.
  device->Release(original);
  EXPECT_EQ(device->GetStatus(original), std::nullopt);
  EXPECT_EQ(device->GetStatus(copy), DSBSTATUS_PLAYING);
  mix.Append(Render(0.3));
  EXPECT_NEAR(mix.EndOfSound(), 0.25, TimeTolerance);
  // This window lies wholly after the release, so one tone is left in it: amplitude 0.5, where the
  // pair would give 1.0.
  EXPECT_NEAR(mix.LevelDb(0, 0.15, 0.2), AmplitudeDb(0.5), LevelTolerance);

  // The samples live on in the copy: a copy of the copy plays them too.
  const BufferRef second = device->DuplicateSoundBuffer(soundDevice, copy);
  // With the original gone too, the second copy is now the last holder of the samples.
  device->Release(copy);
  ASSERT_TRUE(device->Play(second, 0));
  EXPECT_NEAR(Render(0.3).EndOfSound(), 0.25, TimeTolerance);
}

TEST_F(PlaybackTest, TwoDevicesKeepTheirOwnSounds) {
  // A second world beside the fixture's: each call must reach its own OpenAL context.
  auto other = OpenAlDevice::CreateLoopback(Rate);
  ASSERT_NE(other, nullptr);
  const DeviceRef otherDevice = other->DirectSoundCreate(other->CreateRoot(), "");
  ASSERT_TRUE(otherDevice);
  // The two tones differ in amplitude, 0.1 against 0.5, so a sound that reached the wrong device
  // would show in the levels.
  const BufferRef quiet = other->CreateSoundBufferFromFile(
      otherDevice, folder.WriteTone("quiet.wav", {.amplitude = 0.1}), BufferDesc{EngineFlags},
      WaveFormat{});
  const BufferRef loud = Load({.seconds = 0.25, .amplitude = 0.5});
  ASSERT_TRUE(quiet);
  ASSERT_TRUE(device->Play(loud, 0));
  ASSERT_TRUE(other->Play(quiet, 0));
  // Comes after a call to the other device, so the fixture's device has to make its own context
  // current again. Full right takes 100 dB off the left side, and the other mix must stay centred.
  ASSERT_TRUE(device->SetPan(loud, 10000));

  const Mix mine = Render(0.3);
  // Rendered directly, as the fixture's Render serves its own device.
  const Mix theirs{other->Render(static_cast<int>(0.3 * Rate)), Rate};
  EXPECT_LT(mine.LevelDb(0, 0.05, 0.2), -80.0);
  EXPECT_NEAR(mine.LevelDb(1, 0.05, 0.2), AmplitudeDb(0.5), LevelTolerance);
  EXPECT_NEAR(theirs.LevelDb(0, 0.05, 0.2), AmplitudeDb(0.1), LevelTolerance);
  EXPECT_NEAR(theirs.LevelDb(1, 0.05, 0.2), AmplitudeDb(0.1), LevelTolerance);

  // Destroying one device must leave the other able to answer and play.
  other.reset();
  EXPECT_EQ(device->GetStatus(loud), 0u);
  ASSERT_TRUE(device->Play(loud, 0));
  EXPECT_NEAR(Render(0.3).EndOfSound(), 0.25, TimeTolerance);
}

}  // namespace
}  // namespace tripfield::test
