/*
 * Checks the type that carries either a value or the reason for a failure: which of the two it
 * holds decides ok(), the bool conversion and what value_or() returns.
 */
#include "platform/result.h"

#include <gtest/gtest.h>

#include <string>

namespace tripfield {
namespace {

TEST(Result, HoldsAValueOrAReasonNeverBoth) {
  const struct {
    Result<std::string> result;
    bool ok;
    std::string valueOr;  // of value_or("fallback")
    std::string reason;
  } cases[] = {
      {std::string("saved"), true, "saved", ""},
      {std::string(), true, "", ""},  // an empty value is still a value
      {Failure{"cannot write savegame.dat"}, false, "fallback", "cannot write savegame.dat"},
      {Failure{}, false, "fallback", ""},  // a failure without words is still a failure
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.valueOr);
    EXPECT_EQ(c.result.ok(), c.ok);
    EXPECT_EQ(static_cast<bool>(c.result), c.ok);
    EXPECT_EQ(c.result.value_or("fallback"), c.valueOr);
    // Reads just the side that the result holds: the value after a success, the reason after a
    // failure.
    if (c.ok) {
      EXPECT_EQ(*c.result, c.valueOr);
    } else {
      EXPECT_EQ(c.result.reason(), c.reason);
    }
  }
}

// With no value to carry, a default-made Result<void> is the success.
TEST(Result, VoidCarriesOnlyTheReason) {
  const Result<void> done;
  EXPECT_TRUE(done.ok());
  const Result<void> failed = Failure{"no room on the disk"};
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.reason(), "no room on the disk");
}

}  // namespace
}  // namespace tripfield
