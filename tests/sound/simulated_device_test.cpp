/*
 * Checks the simulated device itself, since the engine tests rely on its timing, limits and call
 * records. A root gives a device, the device loads files into buffers, and playback follows the
 * virtual clock. A buffer's creation flags decide which settings it accepts. Calls report failure
 * through their result, and tests can make a named call fail on purpose.
 */
#include "sound/simulated/simulated_device.h"

#include <gtest/gtest.h>

#include "tests/support/wave_writer.h"

namespace tripfield {
namespace {

class SimulatedDeviceTest : public ::testing::Test {
 protected:
  SimulatedDeviceTest() {
    testing::WriteTone(folder.Path() / "one.wav", {.seconds = 1.0});
    root = device.CreateRoot();
    card = device.DirectSoundCreate(root, "");
  }
  // The default flags leave out pan and 3D control; a test that needs another set passes its own.
  BufferRef Load(std::uint32_t flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY) {
    return device.CreateSoundBufferFromFile(card, (folder.Path() / "one.wav").string(),
                                            BufferDesc{flags}, WaveFormat{});
  }
  // A buffer without a status counts as not playing. The comparison is exact, so it relies on this
  // device reporting a looping buffer without an extra looping bit.
  bool Playing(BufferRef b) { return device.GetStatus(b).value_or(0) == DSBSTATUS_PLAYING; }

  testing::TempFolder folder;
  VirtualClock clock{0};
  SimulatedDevice device{clock};
  RootRef root;
  DeviceRef card;
};

TEST_F(SimulatedDeviceTest, ABufferPlaysForTheLengthOfItsSoundThenRestartsFromTheBeginning) {
  const BufferRef b = Load();
  ASSERT_TRUE(device.Play(b, 0));
  clock.Advance(0.999);
  EXPECT_TRUE(Playing(b));
  clock.Advance(0.002);
  EXPECT_FALSE(Playing(b));
  EXPECT_EQ(device.View(b)->position, 0u);
}

TEST_F(SimulatedDeviceTest, LoadsOfOneFileShareItsSamplesUntilTheFileChanges) {
  const BufferRef first = Load();
  const BufferRef second = Load();
  EXPECT_EQ(device.View(second)->bytes, 44100u);
  testing::WriteTone(folder.Path() / "one.wav", {.seconds = 0.5});
  const BufferRef replaced = Load();
  ASSERT_TRUE(first && second && replaced);
  EXPECT_EQ(device.View(replaced)->bytes, 22050u);
  EXPECT_EQ(device.View(first)->bytes, 44100u);
  // The count goes up for every load from a file, even the second one, which shares the samples of
  // the first.
  EXPECT_EQ(device.FilesRead(), 3);
}

TEST_F(SimulatedDeviceTest, StopKeepsThePositionAndPlayGoesOnFromIt) {
  const BufferRef b = Load();
  device.Play(b, 0);
  clock.Advance(0.5);
  device.Stop(b);
  EXPECT_EQ(device.View(b)->position, 22050u);  // half a second of 16-bit mono
  // Time spent stopped does not count: half a second of sound is left, so it still plays after
  // 0.49 seconds and has ended after 0.51.
  clock.Advance(10);
  device.Play(b, 0);
  clock.Advance(0.49);
  EXPECT_TRUE(Playing(b));
  clock.Advance(0.02);
  EXPECT_FALSE(Playing(b));
}

TEST_F(SimulatedDeviceTest, LoopingPlaysOnAndDoubleFrequencyHalvesTheTime) {
  const BufferRef looped = Load();
  device.Play(looped, DSBPLAY_LOOPING);
  const BufferRef fast = device.DuplicateSoundBuffer(card, looped);
  ASSERT_TRUE(device.SetFrequency(fast, 44100));
  device.Play(fast, 0);
  // At twice the 22050 rate the one-second sound lasts half a second. The copy is played without
  // the looping flag, so it ends while its source goes on.
  clock.Advance(0.51);
  EXPECT_FALSE(Playing(fast));
  clock.Advance(5);
  EXPECT_TRUE(Playing(looped));
  EXPECT_EQ(device.FilesRead(), 1);  // the duplicate shares the samples
}

TEST_F(SimulatedDeviceTest, CallsOutsideTheirLimitsOrControlsFail) {
  const BufferRef b = Load(DSBCAPS_CTRLVOLUME);
  EXPECT_FALSE(device.SetVolume(b, 1));
  EXPECT_FALSE(device.SetVolume(b, -10001));
  EXPECT_TRUE(device.SetVolume(b, -10000));
  EXPECT_FALSE(device.SetPan(b, 0));            // no pan control
  EXPECT_FALSE(device.SetFrequency(b, 44100));  // no frequency control
  // The sound has 44100 bytes, so that offset is just past the end. 44098 is the start of the last
  // two-byte sample.
  EXPECT_FALSE(device.SetCurrentPosition(b, 44100));
  EXPECT_TRUE(device.SetCurrentPosition(b, 44098));
  EXPECT_FALSE(device.GetDirectSound3DBuffer(b));
  EXPECT_FALSE(device.Play(BufferRef{999}, 0));
}

TEST_F(SimulatedDeviceTest, InjectedFailuresCountDownAndAreRecorded) {
  const BufferRef b = Load();
  device.FailCall("Play", 1);
  EXPECT_FALSE(device.Play(b, 0));
  EXPECT_TRUE(device.Play(b, 0));
  const auto plays = device.CallsNamed("Play");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_FALSE(plays[0].ok);
  EXPECT_TRUE(plays[1].ok);
}

TEST_F(SimulatedDeviceTest, DeferredPositionsWaitForTheCommit) {
  // 17 is 0x11, the DirectSound bits for a primary buffer (0x01) with 3D control (0x10); the
  // listener is obtained from this buffer.
  const BufferRef primary = device.CreateSoundBuffer(card, BufferDesc{17}, WaveFormat{});
  const ListenerRef listener = device.GetDirectSound3DListener(primary);
  const BufferRef b = Load(DSBCAPS_CTRL3D);
  const Buffer3DRef b3 = device.GetDirectSound3DBuffer(b);
  // The call succeeds at once, but the applied position stays at the origin until the listener
  // commits.
  ASSERT_TRUE(device.SetPosition(b3, 3, 0, 4, DS3D_DEFERRED));
  EXPECT_EQ(*device.AppliedPosition(b3), (SimulatedDevice::Position3D{0, 0, 0}));
  device.CommitDeferredSettings(listener);
  EXPECT_EQ(*device.AppliedPosition(b3), (SimulatedDevice::Position3D{3, 0, 4}));
}

}  // namespace
}  // namespace tripfield
