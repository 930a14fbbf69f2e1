// A long recording goes into OpenAL a run of frames at a time: the program holds no decoded
// copy of it beside OpenAL's own, and every run lands where it belongs.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "heap_peak.h"
#include "loopback_fixture.h"

namespace tripfield::test {
namespace {

// A minute of tone at the mix's own rate (OpenAL Soft's fixed-point resampling step plays a
// minute at 22050 Hz some 13 ms short): many runs of frames, and a decoded size far above what
// a few runs take.
struct LongRecording {
  const char* name;
  int bits;
  int channels;
  std::uint32_t flags;
  double leftDb;  // heard on each side
  double rightDb;

  ToneSpec Spec() const {
    return {.sampleRate = 48000,
            .channels = channels,
            .bits = bits,
            .seconds = 60,
            .amplitude = 0.6,
            .rightAmplitude = 0.2};
  }
};
void PrintTo(const LongRecording& row, std::ostream* out) {
  *out << row.name;
}

class LongRecordingTest : public LoopbackTest,
                          public ::testing::WithParamInterface<LongRecording> {};

TEST_P(LongRecordingTest, LoadsWithoutADecodedCopyAndPlaysWholeToItsEnd) {
  const LongRecording& row = GetParam();
  const ToneSpec spec = row.Spec();
  const std::string path = folder.WriteTone("long.wav", spec);
  const auto decodedBytes = static_cast<std::size_t>(spec.seconds * spec.sampleRate) *
                            static_cast<std::size_t>(spec.channels * (spec.bits == 8 ? 1 : 2));

  const HeapPeak heap;
  const BufferRef sound =
      device->CreateSoundBufferFromFile(soundDevice, path, BufferDesc{row.flags},
                                        WaveFormat{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 24, 0});
  const std::size_t heapPeak = heap.Bytes();
  ASSERT_TRUE(sound);
  EXPECT_LT(heapPeak, decodedBytes / 4) << "of " << decodedBytes << " decoded bytes";

  if ((row.flags & DSBCAPS_CTRL3D) != 0) {
    ASSERT_TRUE(device->SetPosition(device->GetDirectSound3DBuffer(sound), 0.0f, 0.0f, 1.0f,
                                    DS3D_IMMEDIATE));
  }
  ASSERT_TRUE(device->Play(sound, 0));
  const Mix mix = Render(spec.seconds + 0.2);
  EXPECT_NEAR(mix.EndOfSound(), spec.seconds, TimeTolerance);
  EXPECT_NEAR(mix.LevelDb(0, 0.0, spec.seconds), row.leftDb, LevelTolerance);
  EXPECT_NEAR(mix.LevelDb(1, 0.0, spec.seconds), row.rightDb, LevelTolerance);
  // No run missing or out of place: no gap anywhere.
  EXPECT_GT(mix.QuietestDb(0.0, spec.seconds), std::min(row.leftDb, row.rightDb) - 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LongRecordingTest,
    ::testing::Values(
        LongRecording{"Stereo16", 16, 2, EngineFlags, AmplitudeDb(0.6), AmplitudeDb(0.2)},
        LongRecording{"Stereo24Converted", 24, 2, EngineFlags, AmplitudeDb(0.6), AmplitudeDb(0.2)},
        LongRecording{"Mono8", 8, 1, EngineFlags, AmplitudeDb(0.6), AmplitudeDb(0.6)},
        LongRecording{"StereoMixedToOneFor3D", 16, 2, Engine3DFlags, AmplitudeDb(0.4),
                      AmplitudeDb(0.4)}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tripfield::test
