/*
 * A table of stories for SpeechdPacer::SpokenInOrder: each case gives the words started, the words
 * said and whether the two fit. One loop compares the expected verdict with the function's answer.
 */
#include <gtest/gtest.h>

#include "tests/support/speechd_pacer.h"

namespace tripfield::testing {
namespace {

using Word = SpeechdPacer::Word;

// What the stories on speech-dispatcher accept as the daemon's speech of the words started.
TEST(SpokenOrder, WordsPlayedOutMustBeSaidInOrderEachOnceAndCutOnesMayBeMissing) {
  const Word a{"a", false, true};
  const Word b{"b", false, true};
  // The last flag decides what may be absent: `b` has it true, so {a, b} heard as {"a"} does not
  // fit, while `cut` and `going` have it false and can be left out.
  const Word cut{"c", true, false};
  const Word going{"g", false, false};  // still being spoken when the story ended
  struct Case {
    const char* name;
    std::vector<Word> started;
    std::vector<std::string> said;
    bool fits;
  };
  const Case cases[] = {
      {"in order", {a, b}, {"a", "b"}, true},
      {"out of order", {a, b}, {"b", "a"}, false},
      {"a word played out is missing", {a, b}, {"a"}, false},
      {"a word never started", {a}, {"a", "x"}, false},
      {"a cut word never begun", {a, cut, b}, {"a", "b"}, true},
      {"a cut word begun", {a, cut, b}, {"a", "c", "b"}, true},
      {"a word said again after a cancel", {a, cut, b}, {"a", "a", "b"}, false},
      {"a cut word said again", {a, cut, b}, {"a", "c", "c", "b"}, false},
      {"the same word twice, both played out", {a, a}, {"a", "a"}, true},
      {"the same word twice, said once", {a, a}, {"a"}, false},
      {"an earlier word said again late", {a, b}, {"a", "b", "a"}, false},
      {"a word still going", {a, going}, {"a"}, true},
      {"nothing", {}, {}, true},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the streamed name tells which case failed.
  for (const Case& c : cases)
    EXPECT_EQ(SpeechdPacer::SpokenInOrder(c.started, c.said), c.fits) << c.name;
}

}  // namespace
}  // namespace tripfield::testing
