// A file loaded again after its buffers were released comes from the samples kept, unless the
// file has changed since.

#include <gtest/gtest.h>

#include <filesystem>

#include "loopback_fixture.h"

namespace tripfield::test {
namespace {

using SampleCacheTest = LoopbackTest;

TEST_F(SampleCacheTest, AReleasedSoundLoadsAgainAndAReplacedFileIsReadAnew) {
  const auto wave = [&] { return folder.Path().string() + "/voice.wav"; };
  auto load = [&] {
    return device->CreateSoundBufferFromFile(
        soundDevice, wave(), BufferDesc{EngineFlags},
        WaveFormat{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 24, 0});
  };
  auto heardFor = [&](BufferRef b) {
    EXPECT_TRUE(device->Play(b, 0));
    const double end = Render(1.0).EndOfSound();
    device->Release(b);
    return end;
  };

  folder.WriteTone("voice.wav", {.seconds = 0.25});
  EXPECT_NEAR(heardFor(load()), 0.25, TimeTolerance);
  EXPECT_NEAR(heardFor(load()), 0.25, TimeTolerance);

  // The player drops in a recording of their own: the next load hears it.
  folder.WriteTone("voice.wav", {.seconds = 0.5, .hz = 300});
  EXPECT_NEAR(heardFor(load()), 0.5, TimeTolerance);

  // And a file gone is gone, whatever was kept of it.
  std::filesystem::remove(wave());
  EXPECT_FALSE(load());
}

}  // namespace
}  // namespace tripfield::test
