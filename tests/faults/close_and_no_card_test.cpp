// Ending the program from outside while it cannot listen, and the real sound device with no
// sound card behind it.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/program.h"
#include "platform/key_codes.h"
#include "sound/openal/openal_device.h"
#include "speech/sound_files.h"
#include "tests/faults/fault_story.h"

namespace tripfield::testing {
namespace {

TEST(CloseFaults, TheCloseBoxPressedWhileAMessageBoxIsUpEndsTheProgramWhenTheBoxCloses) {
  // The title cannot be loaded, so its box comes up in the intro; find when.
  auto world = [](GameScenario& s) {
    s.AllSounds(0.01);
    std::filesystem::remove(s.folder.Path() / std::string(TitleSound));
  };
  double boxTime = 0;
  {
    GameScenario s;
    world(s);
    s.CloseAt(30);
    s.Run();
    ASSERT_EQ(s.Boxes().size(), 1u);
    boxTime = s.Boxes()[0].time - s.clock.Now() + s.Now();
  }
  GameScenario s;
  world(s);
  // The box is modal: the close waits in the queue and ends the program at the next pump.
  s.CloseAt(boxTime);
  s.KeysAtNextWaits({vk::Enter, vk::Enter});
  EXPECT_EQ(s.Run(), 0);
  EXPECT_TRUE(s.platform.Unloaded());
  EXPECT_EQ(s.Boxes().size(), 1u);
  EXPECT_EQ(s.Model().size.Rows, 0) << "the game went on after the close";
  EXPECT_EQ(s.device.LiveBuffers(), 0u);
}

// The real device asked for an output that does not exist: OpenAL Soft then opens nothing, as
// on a machine with no sound card. A child process, since OpenAL Soft reads ALSOFT_DRIVERS once.
TEST(CloseFaults, WithNoSoundCardBehindTheRealDeviceTheGameIsPlayedSilently) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        TempFolder folder;
        for (std::string_view file : PackSoundFiles)
          WriteTone(folder.Path() / std::string(file), {.seconds = 0.01});
        VirtualClock clock;
        SimulatedPlatform platform(clock);
        platform.SetExecutableFolder(folder.Path().string());
        platform.SetIdleLimit(60);
        for (std::int16_t key :
             {vk::Enter, vk::Right, vk::Enter, vk::Function(12), vk::Letter('Q'), vk::Letter('Y'),
              vk::Down, vk::Down, vk::Down, vk::Down, vk::Enter}) {
          platform.PressKeyAtNextInputWait(key);
        }
        OpenAlDevice device;
        Program program(platform, device);
        const int code = program.Main();
        bool boxesExpected = !platform.Messages().empty();
        for (const auto& box : platform.Messages())
          boxesExpected = boxesExpected && ExpectedBox(box.text);
        const bool saved = std::filesystem::exists(folder.Path() / "savegame.dat");
        _exit(code == 0 && platform.Unloaded() && boxesExpected && saved ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tripfield::testing
