// The real device on OpenAL Soft's silent output: it stops mixing once nothing has played for a
// while and runs again for the next sound.

#include <gtest/gtest.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "sound/openal/openal_device.h"
#include "tone_files.h"

namespace tripfield::test {
namespace {

using namespace std::chrono_literals;

// Mixed samples so far, in nanoseconds: it stands still while the device is paused.
ALCint64SOFT DeviceClock() {
  ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
  ALCint64SOFT clock = -1;
  alcGetInteger64vSOFT(device, ALC_DEVICE_CLOCK_SOFT, 1, &clock);
  return clock;
}

// True when the clock does not move over a quarter of a second, waiting up to 5 s for that.
bool ClockStandsStill() {
  for (auto until = std::chrono::steady_clock::now() + 5s;
       std::chrono::steady_clock::now() < until;) {
    const ALCint64SOFT before = DeviceClock();
    std::this_thread::sleep_for(250ms);
    if (DeviceClock() == before) return true;
  }
  return false;
}

bool ClockMoves() {
  const ALCint64SOFT before = DeviceClock();
  std::this_thread::sleep_for(100ms);
  return DeviceClock() > before;
}

bool PlaysToItsEnd(AudioDevice& device, BufferRef buffer) {
  for (auto until = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(10ms)) {
    if (device.GetStatus(buffer) == 0u) return true;
  }
  return false;
}

TEST(DevicePause, SilenceStopsTheMixerAndEachSoundStartsItAgain) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  TempFolder folder;
  OpenAlDevice device;
  const DeviceRef open = device.DirectSoundCreate(device.CreateRoot(), "");
  ASSERT_TRUE(open);
  const std::string path = folder.WriteTone("tone.wav", {.seconds = 0.2});
  const BufferRef tone =
      device.CreateSoundBufferFromFile(open, path, BufferDesc{DSBCAPS_CTRLVOLUME}, WaveFormat{});
  ASSERT_TRUE(tone);
  EXPECT_TRUE(ClockStandsStill()) << "nothing has played yet";

  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(device.Play(tone, 0)) << round;
    EXPECT_EQ(device.GetStatus(tone), DSBSTATUS_PLAYING) << round;
    EXPECT_TRUE(ClockMoves()) << round;
    EXPECT_TRUE(PlaysToItsEnd(device, tone)) << round;
    // A key soon after finds it still running: it rests only after a quiet second.
    EXPECT_TRUE(ClockMoves()) << round;
    EXPECT_TRUE(ClockStandsStill()) << round;
  }

  // A loop keeps it running past its length until it is stopped.
  ASSERT_TRUE(device.Play(tone, DSBPLAY_LOOPING));
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(device.GetStatus(tone), DSBSTATUS_PLAYING);
  EXPECT_TRUE(ClockMoves());
  ASSERT_TRUE(device.Stop(tone));
  EXPECT_TRUE(ClockStandsStill());
  // Stopped, it goes on from where it was, and a release while it plays is safe.
  ASSERT_TRUE(device.Play(tone, 0));
  EXPECT_TRUE(ClockMoves());
  device.Release(tone);
  EXPECT_TRUE(ClockStandsStill());
}

}  // namespace
}  // namespace tripfield::test
