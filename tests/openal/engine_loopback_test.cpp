// The engine on the real device: PlaySound and the slot controls, heard on OpenAL Soft's loopback
// mix.
#include <gtest/gtest.h>

#include <memory>

#include "mix_levels.h"
#include "platform/simulated/simulated_platform.h"
#include "sound/device/ds_flags.h"
#include "sound/engine/form1.h"
#include "sound/openal/openal_device.h"
#include "tone_files.h"

namespace tripfield::test {
namespace {

// Form1 gets references to the platform, the device and the globals. It is declared last, so it is
// destroyed before them.
class EngineLoopbackTest : public ::testing::Test {
 protected:
  static constexpr int Rate = 48000;

  void SetUp() override {
    device = OpenAlDevice::CreateLoopback(Rate);
    ASSERT_NE(device, nullptr);
    folder.WriteTone("tone.wav", {.seconds = 1.0});
    folder.WriteTone("short.wav", {.seconds = 0.25});
    globals.AppPath = folder.Path().string() + "/";
    form1 = std::make_unique<Form1>(platform, *device, globals);
    form1->DSInit();
    // DSInit is judged by the platform's messages: a set-up that reported something stops the test
    // here.
    ASSERT_TRUE(platform.Messages().empty());
  }
  // Each call goes on where the last one stopped, and times given to the returned Mix count from
  // the start of that piece.
  Mix Render(double seconds) { return Mix{device->Render(static_cast<int>(seconds * Rate)), Rate}; }

  TempFolder folder;
  VirtualClock clock;
  SimulatedPlatform platform{clock};
  std::unique_ptr<OpenAlDevice> device;
  Globals globals;
  std::unique_ptr<Form1> form1;
};

TEST_F(EngineLoopbackTest, VolumeMinusOneThousandIsTenDecibelsQuieter) {
  form1->PlaySound("tone.wav", 0, -1, 0, 0, 0);
  const double full = Render(0.5).LevelDb(0, 0.1, 0.4);
  // Together with the 0.5 s above this outlasts the 1 s tone, so the second sound is measured
  // alone.
  Render(1.0);
  form1->PlaySound("tone.wav", -1000, -1, 0, 0, 0);
  const double quieter = Render(0.5).LevelDb(0, 0.1, 0.4);
  // Volume counts in hundredths of a decibel: -1000 is 10 dB down.
  EXPECT_NEAR(full - quieter, 10.0, 0.5);
}

TEST_F(EngineLoopbackTest, ASecondRequestWhilePlayingIsHeardWithTheFirst) {
  const std::int16_t first = form1->PlaySound("tone.wav", 0, -1, 0, 0, 0);
  // The length rendered here sets the phase between the two copies. With 0.25 s they would be a
  // quarter of a cycle apart and only 3 dB louder, right at the limit checked below.
  const double one = Render(0.2).LevelDb(0, 0.05, 0.2);
  const std::int16_t second = form1->PlaySound("tone.wav", 0, -1, 0, 0, 0);
  // 0.2 s later the 441 Hz copy is a fifth of a cycle behind: together about 4 dB louder.
  EXPECT_GT(Render(0.3).LevelDb(0, 0.05, 0.3), one + 3);
  // The second request took a slot of its own. Only 0.5 s of the 1 s tone has passed, so both must
  // still be playing.
  EXPECT_NE(first, second);
  EXPECT_TRUE(form1->IsPlaying(first));
  EXPECT_TRUE(form1->IsPlaying(second));
}

TEST_F(EngineLoopbackTest, PanFrequencyAndTheEndOfASound) {
  const std::int16_t slot = form1->PlaySound("short.wav", 0, 44100, -3000, 0, 0);
  const Mix mix = Render(0.5);
  // A pan of -3000 lowers the right side by 30 dB; the check asks for 20.
  EXPECT_GT(mix.LevelDb(0, 0.02, 0.1), mix.LevelDb(1, 0.02, 0.1) + 20);  // to the left
  EXPECT_NEAR(mix.EndOfSound(), 0.125, 0.01);                            // twice as fast
  EXPECT_FALSE(form1->IsPlaying(slot));
}

TEST_F(EngineLoopbackTest, ThreeDimensionalSoundsFollowTheirPlaceAndTheCommit) {
  const std::int16_t slot = form1->PlaySound("tone.wav", 0, -1, 0, 0, FlagLoop | Flag3D);
  ASSERT_GE(slot, 1);
  // The last argument 0 applies the place at once.
  form1->SetPosition(slot, 3, 4, 0);
  Mix right = Render(0.3);
  EXPECT_GT(right.LevelDb(1, 0.1, 0.3), right.LevelDb(0, 0.1, 0.3) + 3);
  // Mirrors the place from x = 3 to x = -3 at the same distance, so just the side can change.
  form1->SetPosition(slot, -3, 4, 1);  // deferred: nothing changes yet
  Mix still = Render(0.3);
  EXPECT_GT(still.LevelDb(1, 0.1, 0.3), still.LevelDb(0, 0.1, 0.3) + 3);
  form1->Commit3D();
  Mix left = Render(0.3);
  EXPECT_GT(left.LevelDb(0, 0.1, 0.3), left.LevelDb(1, 0.1, 0.3) + 3);
}

}  // namespace
}  // namespace tripfield::test
