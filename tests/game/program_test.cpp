#include "game/program.h"

#include <gtest/gtest.h>

#include "platform/simulated_platform.h"
#include "sound/simulated_device.h"
#include "tests/support/wave_writer.h"

namespace tripfield {
namespace {

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    platform.SetExecutableFolder(folder.Path().string());
    testing::WriteTone(folder.Path() / "long.wav", {.seconds = 30});
  }
  testing::TempFolder folder;
  VirtualClock clock;
  SimulatedPlatform platform{clock};
  SimulatedDevice device{clock};
  Program program{platform, device};
};

TEST_F(ProgramTest, StartsUpShowsItsWindowAndEndsWhenTheWindowCloses) {
  platform.CloseWindowAt(clock.Now() + 5);
  EXPECT_EQ(program.Main(), 0);
  EXPECT_TRUE(platform.WindowShown());
  EXPECT_EQ(platform.WindowCaption(), "Orlo Tripfield");
  EXPECT_EQ(program.globals.AppPath, folder.AppPath());
  EXPECT_EQ(program.form1.state.SlotLimit, 30);
  EXPECT_EQ(program.form1.state.Default3DDistance, 1.0f);
  EXPECT_TRUE(platform.Messages().empty());
  EXPECT_TRUE(platform.Unloaded());
}

TEST_F(ProgramTest, TheCloseBoxInsideAPumpEndsMainWithTheSlotsReleased) {
  // A sound is playing in a slot when the window is closed in the middle of a wait.
  platform.OnPump([&](int pump) {
    if (pump != 1) return;
    auto& s = program.form1.state;
    s.SlotBuffer[4] =
        device.CreateSoundBufferFromFile(s.SoundDevice, (folder.Path() / "long.wav").string(),
                                         BufferDesc{DSBCAPS_CTRLVOLUME}, WaveFormat{});
    device.Play(s.SlotBuffer[4], DSBPLAY_LOOPING);
    platform.CloseWindowAt(clock.Now() + 1);
  });
  EXPECT_EQ(program.Main(), 0);
  EXPECT_FALSE(program.form1.state.SlotBuffer[4]);
  EXPECT_EQ(device.LiveBuffers(), 0u);
}

TEST_F(ProgramTest, WithNoSoundCardTheBoxAppearsForEachFailingStepAndTheProgramGoesOn) {
  device.RemoveSoundCard();
  platform.PressKeyAt(clock.Now() + 3, 13);
  EXPECT_EQ(program.Main(), 0);
  EXPECT_EQ(platform.Messages().size(), 8u);
  for (const auto& m : platform.Messages())
    EXPECT_EQ(m.caption, "Tripfield");
}

}  // namespace
}  // namespace tripfield
