#include "platform/app_path.h"

#include <gtest/gtest.h>

namespace tripfield {
namespace {

TEST(AppPath, EndsInExactlyOneSeparator) {
  const struct {
    const char* folder;
    const char* appPath;
  } cases[] = {
      {"/", "/"},
      {"/opt/tripfield", "/opt/tripfield/"},
      {"/opt/tripfield/", "/opt/tripfield/"},
      {"", "/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NormalizeAppPath(c.folder), c.appPath) << c.folder;
}

}  // namespace
}  // namespace tripfield
