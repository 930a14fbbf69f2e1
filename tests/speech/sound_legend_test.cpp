/*
 * Drives the sound legend, a list of six entries that each play a word and then the matching
 * sound. Keys are queued before SoundLegend is called and handed over one at a time as it waits,
 * so a queue must end with a key that leaves the list, Escape or Enter; the call then returns. The
 * tests afterwards read the order and the start times of the recordings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "tests/support/speech_world.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;

class SoundLegendTest : public ::testing::Test {
 protected:
  SoundLegendTest() {
    world.Sounds({"wsounds.wav", "wunknown.wav", "unknown.wav", "wcleared.wav", "empty.wav",
                  "wflagged.wav", "flagged.wav", "wedge.wav", "edge.wav", "wpossible.wav",
                  "possibility.wav", "wexplodedbomb.wav", "bomb.wav", "error.wav"},
                 0.3);
  }
  // The files of each presentation after the title, one group per key.
  std::vector<std::string> AfterTitle() {
    // Needs at least one started file, because erasing from an empty list is undefined.
    auto files = world.Started();
    files.erase(files.begin());
    return files;
  }
  testing::SpeechWorld world;
};

TEST_F(SoundLegendTest, EnteringPlaysTheTitleAndTheFirstEntry) {
  world.KeyAtNextWait(vk::Escape);
  world.speaker.SoundLegend();
  EXPECT_THAT(world.Started(), ElementsAre("wsounds.wav", "wunknown.wav", "unknown.wav"));
  // The Escape that closed the legend must not remain as the last key.
  EXPECT_EQ(world.globals.LastKeyCode, 0);
}

TEST_F(SoundLegendTest, TheListHasEndsAndNoWrapAround) {
  // Down, K, Right and L all step forward, Up and Left step back. From entry 1 the nine keys give
  // 1, 2, 3, 4, 5, 6, 6, 5, and Enter leaves without playing anything.
  world.KeysAtNextWaits({vk::Up, vk::Down, vk::Letter('K'), vk::Right, vk::Letter('L'), vk::Down,
                         vk::Down, vk::Left, vk::Enter});
  world.speaker.SoundLegend();
  EXPECT_THAT(AfterTitle(),
              ElementsAre("wunknown.wav", "unknown.wav",         // entry 1
                          "wunknown.wav", "unknown.wav",         // Up at the top: 1 again
                          "wcleared.wav", "empty.wav",           // 2
                          "wflagged.wav", "flagged.wav",         // 3
                          "wedge.wav", "edge.wav",               // 4
                          "wpossible.wav", "possibility.wav",    // 5
                          "wexplodedbomb.wav", "bomb.wav",       // 6
                          "wexplodedbomb.wav", "bomb.wav",       // Down at the bottom: 6 again
                          "wpossible.wav", "possibility.wav"));  // Left: 5
}

TEST_F(SoundLegendTest, AWrongKeyPlaysTheErrorSoundOverTheEntryAgain) {
  world.KeysAtNextWaits({vk::Function(5), vk::Escape});
  world.speaker.SoundLegend();
  EXPECT_THAT(AfterTitle(), ElementsAre("wunknown.wav", "unknown.wav", "error.wav", "wunknown.wav",
                                        "unknown.wav"));
  const auto* error = world.FirstStart("error.wav");
  ASSERT_NE(error, nullptr);
  // Start 4 is the repeated word, after the title, the first pair and the error sound. Equal times
  // show that the error sound is not waited for.
  EXPECT_EQ(world.FirstStart("wunknown.wav", 4)->time, error->time);
}

TEST_F(SoundLegendTest, TheEdgeEntryDoesNotWaitForItsSound) {
  // Three steps down from entry 1 reach entry 4, the edge.
  world.KeysAtNextWaits({vk::Down, vk::Down, vk::Down, vk::Escape});
  world.speaker.SoundLegend();
  const double edgeStarted = world.FirstStart("edge.wav")->time;
  // Waiting for the recording would put the clock 0.3 later; the tolerance covers only rounding.
  EXPECT_NEAR(world.Now(), edgeStarted, 1e-9);  // Escape is taken while edge.wav plays
}

}  // namespace
}  // namespace tripfield
