/*
 * Exercises Form1's sound set-up, deletion, status, stop and shutdown against a simulated device.
 * The virtual clock lets a test reach the end of a sound without waiting, and the device can be
 * told to fail a named call or to have no sound card. Each test starts from a fresh fixture and
 * runs DSInit first; most then fill slots through Load and compare the slot table, the device's
 * calls and the message boxes with what they expect.
 */
#include <gtest/gtest.h>

#include "platform/runtime_failure.h"
#include "platform/simulated/simulated_platform.h"
#include "sound/engine/form1.h"
#include "sound/simulated/simulated_device.h"
#include "tests/support/wave_writer.h"

namespace tripfield {
namespace {

constexpr const char* NoDeviceText =
    "Unable to initialize DirectSound - sound card may not be present";

class DeviceSetupTest : public ::testing::Test {
 protected:
  // The length of one second is what the playing test measures its clock steps against.
  DeviceSetupTest() { testing::WriteTone(folder.Path() / "beep.wav", {.seconds = 1.0}); }

  // Loads beep.wav into a slot the way the engine does, and starts it.
  void Load(std::int16_t slot, bool play) {
    // Writes the slot table directly, so tests can also fill slots such as 0 and 31 that lie
    // outside 1 to SlotLimit. A failed ASSERT here leaves only this helper, and the calling test
    // goes on.
    const auto i = static_cast<std::size_t>(slot);
    form1.state.SlotBuffer[i] = device.CreateSoundBufferFromFile(
        form1.state.SoundDevice, (folder.Path() / "beep.wav").string(),
        BufferDesc{DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN}, WaveFormat{});
    ASSERT_TRUE(form1.state.SlotBuffer[i]);
    form1.state.SlotFile[i] = "BEEP.WAV";
    // A name and a nonzero protection let the tests tell a cleared slot from one left alone.
    form1.state.SlotProtection[i] = 2;
    if (play) {
      ASSERT_TRUE(device.Play(form1.state.SlotBuffer[i], 0));
    }
  }

  testing::TempFolder folder;
  // Declaration order matters: the platform and the device are built on the clock, and form1 on
  // both of them and globals, so each must be declared after what it uses.
  VirtualClock clock;
  SimulatedPlatform platform{clock};
  SimulatedDevice device{clock};
  Globals globals;
  Form1 form1{platform, device, globals};
};

TEST_F(DeviceSetupTest, SetsUpTheDeviceWithoutAnyMessage) {
  form1.DSInit();
  EXPECT_TRUE(platform.Messages().empty());
  EXPECT_EQ(form1.state.SlotLimit, 30);
  EXPECT_TRUE(form1.state.FreqControl);
  EXPECT_FALSE(form1.state.SoftwareMixing);
  EXPECT_EQ(form1.state.PrimaryDesc.Flags, 17u);
  EXPECT_TRUE(form1.state.Listener3D);

  const auto format = device.CallsNamed("SetFormat");
  // An ASSERT, because the next line indexes the first call and must not run on an empty list.
  ASSERT_EQ(format.size(), 1u);
  EXPECT_EQ(format[0].args, (std::vector<double>{2, 22050, 16}));
  const auto distance = device.CallsNamed("SetDistanceFactor");
  ASSERT_EQ(distance.size(), 1u);
  // The factor is a float widened to double, which differs from the double 3.4, so comparing with
  // 3.4 would fail.
  EXPECT_EQ(distance[0].args[0], double(3.4f));  // 3.4000000953674316
  EXPECT_EQ(device.CallsNamed("SetRolloffFactor")[0].args, (std::vector<double>{1, 0}));
  EXPECT_EQ(device.CallsNamed("Play")[0].args, std::vector<double>{1});  // looping primary
}

TEST_F(DeviceSetupTest, EachFailingStepShowsTheBoxOnceAndSetUpGoesOn) {
  const struct {
    const char* call;
    std::size_t boxes;  // a failure takes every later step that needs its object with it
  } cases[] = {
      {"CreateRoot", 9},
      {"DirectSoundCreate", 8},
      {"SetCooperativeLevel", 1},
      {"CreateSoundBuffer", 6},
      {"Play", 1},
      {"SetFormat", 1},
      {"GetDirectSound3DListener", 3},
      {"SetRolloffFactor", 1},
      {"SetDistanceFactor", 1},
  };
  // The counts add up along the chain. A missing listener costs its own box and those of the two
  // factors, 3. A missing primary buffer adds itself, Play and SetFormat, 6. A missing device adds
  // itself and SetCooperativeLevel, 8, and a missing root one more, 9.
  for (const auto& c : cases) {
    // Each case has its own platform and device, so neither boxes nor injected failures carry over
    // to the next.
    VirtualClock clock2;
    SimulatedPlatform platform2{clock2};
    SimulatedDevice device2{clock2};
    Form1 form{platform2, device2, globals};
    device2.FailCall(c.call);
    form.DSInit();
    EXPECT_EQ(platform2.Messages().size(), c.boxes) << c.call;
    for (const auto& message : platform2.Messages()) {
      EXPECT_EQ(message.text, NoDeviceText);
      EXPECT_EQ(message.caption, "Tripfield");
    }
    EXPECT_EQ(form.state.SlotLimit, 30) << c.call;
    EXPECT_TRUE(form.state.FreqControl) << c.call;
  }
}

TEST_F(DeviceSetupTest, NoSoundCardShowsTheBoxForEveryStepThatNeedsTheDevice) {
  device.RemoveSoundCard();
  form1.DSInit();
  // The same 8 as when DirectSoundCreate fails: the root is still created, and everything after it
  // fails.
  EXPECT_EQ(platform.Messages().size(), 8u);
  EXPECT_EQ(form1.state.SlotLimit, 30);
  EXPECT_FALSE(form1.state.SoftwareMixing);
}

TEST_F(DeviceSetupTest, DeleteSoundEmptiesTheSlotAndClearsTheCallersVariable) {
  form1.DSInit();
  Load(5, true);
  // DeleteSound writes 0 back through its argument, so each call needs a variable, set again
  // beforehand.
  std::int16_t index = 5;
  form1.DeleteSound(index);
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(form1.state.SlotBuffer[5]);
  EXPECT_EQ(form1.state.SlotFile[5], "");
  EXPECT_EQ(form1.state.SlotProtection[5], 0);
  // The count reaches 0 although DSInit created a primary buffer, so it is the slot's buffer that
  // is measured here.
  EXPECT_EQ(device.LiveBuffers(), 0u);

  // An empty slot still has its name and protection cleared.
  form1.state.SlotFile[6] = "STALE.WAV";
  form1.state.SlotProtection[6] = 3;
  index = 6;
  form1.DeleteSound(index);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(form1.state.SlotFile[6], "");
  EXPECT_EQ(form1.state.SlotProtection[6], 0);

  // Outside the table nothing changes but the variable.
  for (std::int16_t outside : {std::int16_t{101}, std::int16_t{-1}, std::int16_t{32000}}) {
    index = outside;
    form1.DeleteSound(index);
    EXPECT_EQ(index, 0);
  }

  // Zero is no sound: slot 0 keeps what it holds.
  Load(0, true);
  index = 0;
  form1.DeleteSound(index);
  EXPECT_TRUE(form1.state.SlotBuffer[0]);
}

TEST_F(DeviceSetupTest, IsPlayingFollowsTheBufferAndTurnsFalseAtItsEnd) {
  form1.DSInit();
  EXPECT_FALSE(form1.IsPlaying(0));
  EXPECT_FALSE(form1.IsPlaying(7));    // empty
  EXPECT_FALSE(form1.IsPlaying(101));  // outside the table
  EXPECT_FALSE(form1.IsPlaying(-1));
  Load(7, true);
  EXPECT_TRUE(form1.IsPlaying(7));
  clock.Advance(0.99);
  EXPECT_TRUE(form1.IsPlaying(7));
  // The clock has now advanced 1.01 seconds in all, just past the end of the tone; at 0.99 it was
  // still sounding.
  clock.Advance(0.02);
  EXPECT_FALSE(form1.IsPlaying(7));
  EXPECT_TRUE(form1.state.SlotBuffer[7]);  // still loaded

  // A status that cannot be read counts as not playing.
  Load(8, true);
  // Slot 8 has only just started, so the false answer can come only from the failed status call.
  device.FailCall("GetStatus");
  EXPECT_FALSE(form1.IsPlaying(8));
}

TEST_F(DeviceSetupTest, StopPlayKeepsTheSoundLoadedAndReportsBadIndexes) {
  form1.DSInit();
  Load(9, true);
  form1.StopPlay(9);
  EXPECT_FALSE(form1.IsPlaying(9));
  EXPECT_TRUE(form1.state.SlotBuffer[9]);
  EXPECT_EQ(form1.state.SlotFile[9], "BEEP.WAV");
  EXPECT_EQ(form1.state.SlotProtection[9], 2);

  EXPECT_NO_THROW(form1.StopPlay(10));  // empty: nothing to stop
  EXPECT_THROW(form1.StopPlay(101), RuntimeFailure);
  EXPECT_THROW(form1.StopPlay(-1), RuntimeFailure);
  // 70000 does not fit in 16 bits, so this also covers an index beyond the range of the slot
  // numbers used elsewhere.
  EXPECT_THROW(form1.StopPlay(70000), RuntimeFailure);
  device.FailCall("Stop");
  // The sound in slot 9 is already stopped but still loaded, so the device is asked again and its
  // failure is passed on, whereas IsPlaying swallows one.
  EXPECT_THROW(form1.StopPlay(9), RuntimeFailure);
}

TEST_F(DeviceSetupTest, ShutdownReleasesSlotsOneToTheLimitAndPumpsOnce) {
  form1.DSInit();
  // Both ends of the range 1 to 30, one slot inside it and the neighbour just outside each end.
  for (std::int16_t slot : std::initializer_list<std::int16_t>{0, 1, 17, 30, 31}) {
    Load(slot, true);
  }
  const int pumps = platform.PumpCount();
  form1.ShutdownForm1();
  EXPECT_EQ(platform.PumpCount(), pumps + 1);
  for (std::size_t slot : {1u, 17u, 30u})
    EXPECT_FALSE(form1.state.SlotBuffer[slot]);
  EXPECT_TRUE(form1.state.SlotBuffer[0]);
  EXPECT_TRUE(form1.state.SlotBuffer[31]);
  // Five were loaded and three released, which leaves those in slots 0 and 31.
  EXPECT_EQ(device.LiveBuffers(), 2u);
}

TEST_F(DeviceSetupTest, ShutdownWithNoDeviceReportsNothing) {
  device.RemoveSoundCard();
  form1.DSInit();
  // Set-up without a card has already shown boxes, so shutdown is measured against that number and
  // not against zero.
  const auto boxes = platform.Messages().size();
  EXPECT_NO_THROW(form1.ShutdownForm1());
  EXPECT_EQ(platform.Messages().size(), boxes);
}

}  // namespace
}  // namespace tripfield
