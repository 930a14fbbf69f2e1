/*
 * Runs the whole program from start-up to exit against a simulated platform and sound device.
 * Sounds, keys and the moment of closing are scripted first, since Run returns only once the
 * program has ended. The exit code, message boxes and remaining buffers are checked after that.
 */
#include "game/program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "tests/support/game_scenario.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;

TEST(Program, StartsUpShowsItsWindowAndEndsWhenTheWindowCloses) {
  testing::GameScenario s;
  s.AllSounds(0.2).CloseAt(10);
  EXPECT_EQ(s.Run(), 0);
  EXPECT_TRUE(s.platform.WindowShown());
  EXPECT_EQ(s.platform.WindowCaption(), "Orlo Tripfield");
  EXPECT_EQ(s.program.globals.AppPath, s.folder.AppPath());
  EXPECT_EQ(s.program.form1.state.SlotLimit, 30);
  EXPECT_EQ(s.program.form1.state.Default3DDistance, 1.0f);
  EXPECT_TRUE(s.Boxes().empty());
  EXPECT_TRUE(s.platform.Unloaded());
  EXPECT_EQ(s.device.LiveBuffers(), 0u);  // the close released every slot
}

TEST(Program, TheLastMenuItemSaysGoodbyeAndEnds) {
  testing::GameScenario s;
  // Four Downs lead from item 1 to item 5, the last, and Enter chooses it.
  s.AllSounds(0.2).KeysAtNextWaits({vk::Down, vk::Down, vk::Down, vk::Down, vk::Enter});
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Started().back(), "WBye.wav");
  EXPECT_TRUE(s.platform.Unloaded());
  EXPECT_NEAR(s.Now() - s.FirstStart("WBye.wav")->time, 0.2, 0.01);  // heard to its end
}

TEST(Program, TheCloseBoxDuringABlockingSoundEndsAtOnceWithTheSlotsReleased) {
  testing::GameScenario s;
  s.AllSounds(0.2).Sound("wbegin.wav", 30).KeyAtNextWait(vk::Enter);
  // FirstStart is null until the sound begins; from then on a pump asks for the close at the
  // current time, far short of the 30 seconds.
  s.platform.OnPump([&](int) {
    if (s.FirstStart("wbegin.wav") != nullptr) s.CloseAt(s.Now());
  });
  EXPECT_EQ(s.Run(), 0);
  EXPECT_LT(s.Now() - s.FirstStart("wbegin.wav")->time, 0.05);
  EXPECT_EQ(s.device.LiveBuffers(), 0u);
}

TEST(Program, WithNoSoundCardTheBoxAppearsForEachFailingStepAndTheGameGoesOn) {
  testing::GameScenario s;
  s.AllSounds(0.2).KeysAtNextWaits({vk::Enter, vk::Escape, vk::Letter('Y')});
  s.device.RemoveSoundCard();
  EXPECT_EQ(s.Run(), 0);
  // A shortage ends the test here, since the loop below indexes the first eight boxes.
  ASSERT_GE(s.Boxes().size(), 8u);
  for (std::size_t i = 0; i < 8; ++i)
    EXPECT_EQ(s.Boxes()[i].caption, "Tripfield");
  EXPECT_EQ(s.Model().size.Rows, 8);  // the game was played, silently
}

}  // namespace
}  // namespace tripfield
