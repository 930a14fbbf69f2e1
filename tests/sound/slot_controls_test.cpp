/*
 * Checks the calls that act on a slot already filled, and the listener calls that affect all 3D
 * sounds. They differ in how they treat a bad slot: some ignore it, SetVolume throws only for an
 * index outside the slots, and SetStartPosition throws for any failure. Whoever changes one of
 * these methods must keep its own rule, since the tests check both the silence and the exceptions.
 */
#include <gtest/gtest.h>

#include "platform/runtime_failure.h"
#include "sound/device/ds_flags.h"
#include "tests/sound/engine_fixture.h"

namespace tripfield {
namespace {

using SlotControlsTest = EngineTest;

TEST_F(SlotControlsTest, VolumeIsClampedAndOnlyABadIndexIsReported) {
  const std::int16_t slot = Play("long.wav", FlagLoop, -1000);
  for (auto [asked, applied] : {std::pair{100, 0}, {-15000, -10000}, {-1800, -1800}}) {
    form1.SetVolume(slot, std::int16_t(asked));
    EXPECT_EQ(View(slot).volume, applied);
  }
  EXPECT_TRUE(View(slot).playing);  // a fade goes on from where the music is
  EXPECT_NO_THROW(form1.SetVolume(0, -100));
  EXPECT_NO_THROW(form1.SetVolume(40, -100));  // empty
  EXPECT_THROW(form1.SetVolume(101, -100), RuntimeFailure);
  EXPECT_THROW(form1.SetVolume(-1, -100), RuntimeFailure);

  // Slot 0 is a slot like any other for SetVolume, but not for SetPan.
  ASSERT_EQ(form1.OpenSound(0, "beep.wav", 0), 1);
  form1.SetVolume(0, -700);
  form1.SetPan(0, 500);
  EXPECT_EQ(View(0).volume, -700);
  EXPECT_EQ(View(0).pan, 0);
}

TEST_F(SlotControlsTest, PanFrequencyAndTheirSilentFailures) {
  const std::int16_t slot = Play("beep.wav", FlagPrepareOnly);
  form1.SetPan(slot, -3000);
  form1.SetFrequency(slot, 44100);
  EXPECT_EQ(View(slot).pan, -3000);
  EXPECT_EQ(form1.GetFrequency(slot), 44100);
  form1.SetFrequency(slot, 0);  // the device's "original rate"
  EXPECT_EQ(form1.GetFrequency(slot), 22050);
  // Slots 0 and 50 are within range, while 101 and -3 are outside it. The setters ignore all four
  // and GetFrequency answers 0.
  for (std::int16_t bad :
       {std::int16_t{0}, std::int16_t{50}, std::int16_t{101}, std::int16_t{-3}}) {
    EXPECT_NO_THROW(form1.SetPan(bad, 100));
    EXPECT_NO_THROW(form1.SetFrequency(bad, 100));
    EXPECT_EQ(form1.GetFrequency(bad), 0);
  }
  EXPECT_NO_THROW(form1.SetPan(slot, 20000));  // the device refuses; nothing is reported
  EXPECT_NO_THROW(form1.SetFrequency(slot, -5));
  EXPECT_EQ(View(slot).pan, -3000);
}

TEST_F(SlotControlsTest, SetStartPositionRewindsAndReportsEveryFailure) {
  // Starts at 4000 so that the rewind has something to undo.
  const std::int16_t slot = Play("long.wav", FlagPrepareOnly, 0, -1, 0, 4000);
  form1.SetStartPosition(slot);
  EXPECT_EQ(View(slot).position, 0u);
  EXPECT_THROW(form1.SetStartPosition(40), RuntimeFailure);   // empty
  EXPECT_THROW(form1.SetStartPosition(101), RuntimeFailure);  // outside
  // The slot is valid this time, so the exception comes from the device's refusal alone.
  device.FailCall("SetCurrentPosition", 1);
  EXPECT_THROW(form1.SetStartPosition(slot), RuntimeFailure);
}

TEST_F(SlotControlsTest, PlayOpenedSoundRestartsFromAFrameAlignedPosition) {
  const std::int16_t slot = Play("long.wav");
  clock.Advance(2);
  // The position is rounded down to a whole 4-byte block, so 6 becomes 4. The clock stands still
  // afterwards, which lets the exact value be read while the sound plays.
  form1.PlayOpenedSound(slot, 6, 0);
  EXPECT_EQ(View(slot).position, 4u);
  EXPECT_TRUE(View(slot).playing);
  EXPECT_FALSE(View(slot).looping);
  form1.PlayOpenedSound(slot, 8, FlagLoop | FlagPrepareOnly);  // only the loop bit counts
  EXPECT_EQ(View(slot).position, 8u);
  EXPECT_TRUE(View(slot).looping);
  EXPECT_NO_THROW(form1.PlayOpenedSound(45, 0, 0));
  EXPECT_NO_THROW(form1.PlayOpenedSound(200, 0, 0));
}

// The angle is in degrees, with x its cosine and z its sine. The tiny values come from using
// 3.1415926535 for pi, about 8.98e-11 too small: at 180 degrees z is that whole error, and at 90
// degrees x is half of it. A more exact pi would fail these checks.
TEST_F(SlotControlsTest, ConvertToVectorUsesTheShortenedPi) {
  const struct {
    float angle;
    float x;
    float z;
  } cases[] = {
      {0, 1, 0},
      {90, 4.4896593e-11f, 1},
      {180, -1, 8.979319e-11f},
      {270, -1.3468977e-10f, -1},
      {-90, 4.4896593e-11f, -1},
  };
  for (const auto& c : cases) {
    // Starting from 7, a value no row expects, shows that both outputs are written.
    float x = 7;
    float z = 7;
    form1.ConvertToVector(c.angle, x, z);
    EXPECT_FLOAT_EQ(x, c.x) << c.angle;
    EXPECT_FLOAT_EQ(z, c.z) << c.angle;
  }
  float x = 0;
  float z = 0;
  EXPECT_THROW(form1.ConvertToVector(std::numeric_limits<float>::infinity(), x, z), RuntimeFailure);
}

TEST_F(SlotControlsTest, ListenerAndSourcePlacement) {
  form1.ListenerOrientation(90);
  // The arguments are the front vector followed by the top vector, each as x, y, z.
  const auto turn = device.CallsNamed("SetListenerOrientation").back().args;
  EXPECT_FLOAT_EQ(float(turn[2]), 1);  // facing +z
  EXPECT_FLOAT_EQ(float(turn[4]), 1);  // top is +y
  form1.ListenerPosition(2, -5);
  EXPECT_EQ(device.ListenerPositionNow(), (SimulatedDevice::Position3D{2, 0, -5}));

  const std::int16_t slot = Play("long.wav", Flag3D);
  const Buffer3DRef b3 = form1.state.Slot3DBuffer[std::size_t(slot)];
  // The two numbers are x and z, with height left at 0. The final 1 defers the move until
  // Commit3D, while 0 applies it at once.
  form1.SetPosition(slot, 3, 4, 1);
  EXPECT_EQ(*device.AppliedPosition(b3), (SimulatedDevice::Position3D{0, 0, 0}));
  form1.Commit3D();
  EXPECT_EQ(*device.AppliedPosition(b3), (SimulatedDevice::Position3D{3, 0, 4}));
  form1.SetPosition(slot, -1, 2, 0);
  EXPECT_EQ(*device.AppliedPosition(b3), (SimulatedDevice::Position3D{-1, 0, 2}));

  // A slot that plays without a 3D buffer, then slot 0, an empty slot and an index out of range:
  // SetPosition passes over each without an exception.
  const std::int16_t flat = Play("beep.wav");
  for (std::int16_t i : {flat, std::int16_t{0}, std::int16_t{77}, std::int16_t{300}}) {
    EXPECT_NO_THROW(form1.SetPosition(i, 1, 1, 0));
  }
}

TEST_F(SlotControlsTest, ListenerCallsReportAMissingListener) {
  form1.state.Listener3D = {};
  EXPECT_THROW(form1.ListenerPosition(0, 0), RuntimeFailure);
  EXPECT_THROW(form1.ListenerOrientation(0), RuntimeFailure);
  EXPECT_THROW(form1.Commit3D(), RuntimeFailure);
}

}  // namespace
}  // namespace tripfield
