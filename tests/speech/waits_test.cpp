/*
 * Checks the speaker's two ways of waiting on a virtual clock: WaitSeconds, which only lets time
 * pass, and PlayAndWait, which pumps window events until the sound ends or Alt is pressed. Keys
 * are scheduled at fixed times beforehand, and the tests compare the transcript, the clock and the
 * count of pumps afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "tests/support/speech_world.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;

TEST(WaitSeconds, WaitsOnTheClockAndAcrossMidnight) {
  const struct {
    // Seconds since midnight, of which a day has 86400. From 86399.9 a wait of 0.5 ends in the
    // next day, where a plain comparison with a time of day that starts again at 0 would not end.
    double startOfDay;
    float seconds;
  } cases[] = {
      {36000, 0.1f}, {36000, 2.0f}, {36000, 0}, {86399.9, 0.5f}, {86399.5, 2.0f}, {86399.99, 0.0f},
  };
  for (const auto& c : cases) {
    // Built anew for each case, as each needs its own starting time. The later objects are handed
    // the earlier ones, so the order of declaration matters.
    VirtualClock clock(c.startOfDay);
    SimulatedPlatform platform(clock);
    SimulatedDevice device(clock);
    Globals globals;
    Form1 form1(platform, device, globals);
    Speaker speaker(platform, form1, globals);
    speaker.WaitSeconds(c.seconds);
    EXPECT_GE(clock.Now() - c.startOfDay, c.seconds - 0.01) << c.startOfDay;
    EXPECT_LE(clock.Now() - c.startOfDay, c.seconds + 0.01) << c.startOfDay;
  }
}

TEST(WaitSeconds, RunsNoWindowEvent) {
  testing::SpeechWorld world;
  // Falls inside the wait, yet must stay unseen: without a pump no key reaches LastKeyCode.
  world.KeyAt(0.05, vk::Space);
  const int pumps = world.platform.PumpCount();
  world.speaker.WaitSeconds(0.5f);
  EXPECT_EQ(world.platform.PumpCount(), pumps);
  EXPECT_EQ(world.globals.LastKeyCode, 0);
}

class PlayAndWaitTest : public ::testing::Test {
 protected:
  // One second each, so that in an undisturbed phrase the pieces start at 0, 1 and 2 and the last
  // ends at 3.
  PlayAndWaitTest() { world.Sounds({"one.wav", "two.wav", "three.wav"}, 1.0); }
  // Goes on to the next piece whatever happened during the last; no key is looked at in between.
  void Phrase() {
    for (const char* piece : {"one.wav", "two.wav", "three.wav"})
      world.speaker.PlayAndWait(piece);
  }
  testing::SpeechWorld world;
};

TEST_F(PlayAndWaitTest, PlaysToTheEndAndKeepsTheSlot) {
  world.speaker.PlayAndWait("one.wav");
  EXPECT_NEAR(world.Now(), 1.0, 0.006);
  // The slot still names its file after the sound has ended, in upper case.
  EXPECT_EQ(world.form1.state.SlotFile[std::size_t(world.Transcript()[0].slot)], "ONE.WAV");
}

TEST_F(PlayAndWaitTest, AltDuringTheSecondPieceSilencesTheRestOfThePhrase) {
  world.KeyAt(1.5, vk::Alt, AltBit);
  Phrase();
  // The entries are: one starts at 0, two starts at 1, two stops at 1.5, three starts and three
  // stops, both at 1.5 as well.
  const auto& heard = world.Transcript();
  ASSERT_EQ(world.Started(), (std::vector<std::string>{"one.wav", "two.wav", "three.wav"}));
  // two.wav stops at the key; three.wav starts and is stopped again after one pump.
  EXPECT_EQ(heard[2].kind, testing::Heard::Kind::Stopped);
  EXPECT_NEAR(heard[2].time, 1.5, 0.006);
  EXPECT_EQ(heard[4].kind, testing::Heard::Kind::Stopped);
  EXPECT_EQ(heard[4].file, "three.wav");
  EXPECT_NEAR(heard[4].time, heard[3].time, 1e-9);
  EXPECT_EQ(world.globals.LastKeyCode, vk::Alt);  // stays until a loop clears it
  EXPECT_NEAR(world.Now(), 1.5, 0.006);
}

TEST_F(PlayAndWaitTest, AnotherKeyLetsThePhraseFinish) {
  world.KeyAt(1.5, vk::Space);
  Phrase();
  EXPECT_EQ(world.Started(), (std::vector<std::string>{"one.wav", "two.wav", "three.wav"}));
  EXPECT_NEAR(world.Now(), 3.0, 0.02);
  EXPECT_EQ(world.globals.LastKeyCode, vk::Space);
}

TEST_F(PlayAndWaitTest, AMissingFileReturnsAfterOnePump) {
  const int pumps = world.platform.PumpCount();
  world.speaker.PlayAndWait("missing.wav");
  // With nothing playing there is nothing to wait for: a single pump, no time passed, and a
  // message box naming the file.
  EXPECT_EQ(world.platform.PumpCount(), pumps + 1);
  EXPECT_EQ(world.Now(), 0);
  ASSERT_EQ(world.Boxes().size(), 1u);
  EXPECT_EQ(world.Boxes()[0].text, "Error opening file MISSING.WAV");
}

TEST_F(PlayAndWaitTest, TheEdgeSoundDoesNotWait) {
  world.Sound("edge.wav", 0.3);
  world.speaker.PlayEdgeSound();
  world.speaker.PlayAndWait("one.wav");
  EXPECT_THAT(world.Started(), ElementsAre("edge.wav", "one.wav"));
  EXPECT_EQ(world.Transcript()[1].time, 0);  // overlaps the bump
}

}  // namespace
}  // namespace tripfield
