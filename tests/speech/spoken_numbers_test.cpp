/*
 * Checks which recordings SpeakNumber and SpeakTime string together, in what order and at what
 * moment. The fixture gives the world each piece with a length of 0.2 seconds, and the tests
 * compare the files started after a mark with the expected list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/speech_world.h"

namespace tripfield {
namespace {

using ::testing::ElementsAreArray;

class SpokenNumbersTest : public ::testing::Test {
 protected:
  SpokenNumbersTest() {
    // Up to 20 each number has its own recording; above that only the tens do, so 21 has to be
    // made of 20 and 1.
    for (int v = 1; v <= 20; ++v)
      world.Sound(std::to_string(v) + "nm.wav", 0.2);
    for (int v = 30; v <= 90; v += 10)
      world.Sound(std::to_string(v) + "nm.wav", 0.2);
    world.Sounds({"nm100.wav", "wand.wav", "wzero.wav", "wminutes.wav", "wseconds.wav"}, 0.2);
  }
  testing::SpeechWorld world;
};

TEST_F(SpokenNumbersTest, NumbersAreSpokenPieceByPiece) {
  const struct {
    // Numbers from 0 to 999 are spoken; anything outside starts no sound at all.
    std::int32_t n;
    std::vector<std::string> files;
  } cases[] = {
      {0, {"wzero.wav"}},
      {1, {"1nm.wav"}},
      {7, {"7nm.wav"}},
      {19, {"19nm.wav"}},
      {20, {"20nm.wav"}},
      {21, {"20nm.wav", "1nm.wav"}},
      {99, {"90nm.wav", "9nm.wav"}},
      {100, {"1nm.wav", "nm100.wav"}},
      {101, {"1nm.wav", "nm100.wav", "wand.wav", "1nm.wav"}},
      {105, {"1nm.wav", "nm100.wav", "wand.wav", "5nm.wav"}},
      {110, {"1nm.wav", "nm100.wav", "wand.wav", "10nm.wav"}},
      {115, {"1nm.wav", "nm100.wav", "wand.wav", "15nm.wav"}},
      {119, {"1nm.wav", "nm100.wav", "wand.wav", "19nm.wav"}},
      {120, {"1nm.wav", "nm100.wav", "wand.wav", "20nm.wav"}},
      {999, {"9nm.wav", "nm100.wav", "wand.wav", "90nm.wav", "9nm.wav"}},
      {-1, {}},
      {-3, {}},
      {1000, {}},
  };
  for (const auto& c : cases) {
    // One world serves all the cases, so the mark leaves out what the earlier ones spoke.
    const std::size_t mark = world.Mark();
    world.speaker.SpeakNumber(c.n);
    EXPECT_THAT(world.Started(mark), ElementsAreArray(c.files)) << c.n;
  }
}

TEST_F(SpokenNumbersTest, EachPieceFollowsTheLastOneAtItsEnd) {
  world.speaker.SpeakNumber(105);
  const auto& heard = world.Transcript();
  // One entry for each piece of 105 and none besides: a sound that runs to its end leaves no entry
  // of its own. They start at 0, 0.2, 0.4 and 0.6 seconds.
  ASSERT_EQ(heard.size(), 4u);
  for (std::size_t i = 0; i < heard.size(); ++i)
    EXPECT_NEAR(heard[i].time, 0.2 * double(i), 0.006);
}

TEST_F(SpokenNumbersTest, TimesAreSpokenInMinutesAndSeconds) {
  const struct {
    // Rounded to whole seconds before it is split, so 59.5 becomes 60 and is spoken as 1 minute 0,
    // and 60.5 goes to the even 60. 60000 seconds are 1000 minutes, a number that is not spoken,
    // which leaves the bare word; -75 splits into -1 and -15, both silent.
    float seconds;
    std::vector<std::string> files;
  } cases[] = {
      {0.4f, {"wzero.wav", "wminutes.wav", "wzero.wav", "wseconds.wav"}},
      {30, {"wzero.wav", "wminutes.wav", "30nm.wav", "wseconds.wav"}},
      {45, {"wzero.wav", "wminutes.wav", "40nm.wav", "5nm.wav", "wseconds.wav"}},
      {59.5f, {"1nm.wav", "wminutes.wav", "wzero.wav", "wseconds.wav"}},
      {60.5f, {"1nm.wav", "wminutes.wav", "wzero.wav", "wseconds.wav"}},
      {125, {"2nm.wav", "wminutes.wav", "5nm.wav", "wseconds.wav"}},
      {60000, {"wminutes.wav", "wzero.wav", "wseconds.wav"}},
      {-75, {"wminutes.wav", "wseconds.wav"}},
  };
  for (const auto& c : cases) {
    const std::size_t mark = world.Mark();
    world.speaker.SpeakTime(c.seconds);
    EXPECT_THAT(world.Started(mark), ElementsAreArray(c.files)) << c.seconds;
  }
}

}  // namespace
}  // namespace tripfield
