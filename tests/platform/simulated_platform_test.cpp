/*
 * Checks the simulated platform against a virtual clock that the tests move themselves. Keys and
 * close requests are queued with a due time; Sleep and WaitForEvent move the clock, and PumpEvents
 * hands what is due to the window's event handler. The fixture's platform, clock and event
 * recorder are made afresh for each test, with the window already shown when the test body starts.
 */
#include "platform/simulated/simulated_platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace tripfield {
namespace {

struct RecordingEvents : WindowEvents {
  std::vector<int> keys;
  int loads = 0;
  int unloads = 0;
  void OnLoad() override { ++loads; }
  void OnKeyDown(std::int16_t keyCode, std::int16_t shift) override {
    // Packs code and shift state into one number: 65 with shift state 1 is recorded as 651. The
    // shift state must stay a single digit for this to be readable.
    keys.push_back(keyCode * 10 + shift);
  }
  void OnUnload() override { ++unloads; }
};

class SimulatedPlatformTest : public ::testing::Test {
 protected:
  // Members are built in the order declared and before this body runs, so the clock is there for
  // the platform and the recorder for the window.
  SimulatedPlatformTest() { platform.ShowWindow("caption", 312, 213, events); }
  VirtualClock clock{100.0};
  SimulatedPlatform platform{clock};
  RecordingEvents events;
};

TEST_F(SimulatedPlatformTest, ShowingTheWindowRunsItsLoadEvent) {
  EXPECT_EQ(events.loads, 1);
  EXPECT_EQ(platform.WindowCaption(), "caption");
}

TEST_F(SimulatedPlatformTest, ScheduledKeysArriveAtTheFirstPumpAfterTheirTime) {
  platform.PressKeyAt(101.0, 65, 1);
  platform.PumpEvents();
  EXPECT_TRUE(events.keys.empty());
  platform.Sleep(1.5);  // a wait that does not pump: the key waits in the queue
  EXPECT_TRUE(events.keys.empty());
  platform.PumpEvents();
  EXPECT_EQ(events.keys, std::vector<int>{651});
}

TEST_F(SimulatedPlatformTest, WaitingForAnEventMovesTheClockToTheNextKey) {
  platform.PressKeyAt(105.0, 13);
  platform.WaitForEvent(60.0);
  EXPECT_DOUBLE_EQ(clock.Now(), 105.0);
  platform.WaitForEvent(60.0);  // pending already: returns at once
  EXPECT_DOUBLE_EQ(clock.Now(), 105.0);
  platform.PumpEvents();
  EXPECT_EQ(events.keys, std::vector<int>{130});

  platform.WaitForEvent(0.25);  // nothing scheduled: the whole timeout passes
  EXPECT_DOUBLE_EQ(clock.Now(), 105.25);
}

TEST_F(SimulatedPlatformTest, TheCloseBoxUnloadsOnceAndDropsLaterKeys) {
  platform.PressKey(65);
  // The close and the key after it are due at the same moment, so the order of queuing decides: 65
  // arrives, 66 does not.
  platform.CloseWindowAt(clock.Now());
  platform.PressKeyAt(clock.Now(), 66);
  platform.PumpEvents();
  platform.PumpEvents();
  platform.UnloadWindow();
  EXPECT_EQ(events.keys, std::vector<int>{650});
  EXPECT_EQ(events.unloads, 1);
}

TEST_F(SimulatedPlatformTest, AnIdleWaitEventuallyClosesTheWindow) {
  platform.SetIdleLimit(10.0);
  // No key is queued, so ten waits of 1 s take the clock from 100 to 110, where the idle limit
  // closes the window.
  while (!platform.Unloaded()) {
    platform.WaitForEvent(1.0);
    platform.PumpEvents();
  }
  EXPECT_EQ(events.unloads, 1);
  EXPECT_NEAR(clock.Now(), 110.0, 1e-9);
}

TEST_F(SimulatedPlatformTest, ScriptedRandomValuesComeFirstThenTheSeededGenerator) {
  platform.ScriptRandom({0.25f, 0.75f});
  EXPECT_EQ(platform.Rnd(), 0.25f);
  EXPECT_EQ(platform.Rnd(), 0.75f);
  platform.Randomize(123.0f);
  std::vector<float> first;
  for (int i = 0; i < 1000; ++i) {
    float v = platform.Rnd();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    first.push_back(v);
  }
  // The same seed must replay the same 1000 values exactly, not just nearly.
  platform.Randomize(123.0f);
  for (float v : first)
    ASSERT_EQ(platform.Rnd(), v);
}

TEST_F(SimulatedPlatformTest, TheClockReadsSecondsSinceMidnightAcrossTheDayBoundary) {
  VirtualClock late(VirtualClock::SecondsPerDay - 0.5);
  SimulatedPlatform p(late);
  EXPECT_NEAR(p.Timer(), 86399.5f, 0.01f);
  // 86399.5 + 1.0 passes 86400, so the timer starts over and reads 0.5.
  p.Sleep(1.0);
  EXPECT_NEAR(p.Timer(), 0.5f, 0.01f);
}

TEST_F(SimulatedPlatformTest, MessageBoxesAreRecordedAndAnsweredAtOnce) {
  platform.MessageBox("text", "title", MessageIcon::Exclamation);
  ASSERT_EQ(platform.Messages().size(), 1u);
  EXPECT_EQ(platform.Messages()[0].text, "text");
  EXPECT_EQ(platform.Messages()[0].caption, "title");
  EXPECT_EQ(platform.Messages()[0].icon, MessageIcon::Exclamation);
}

}  // namespace
}  // namespace tripfield
