/*
 * Checks, from tables of inputs and exact results, how the program's folder and the user's data
 * and settings folders become path strings, which end in one slash or, where no folder can be
 * found, are empty.
 */
#include "platform/app_path.h"
#include "platform/user_data_folder.h"

#include <gtest/gtest.h>

namespace tripfield {
namespace {

// An empty folder becomes the root "/", and a slash already there is not doubled.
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

// The XDG folder wins if it is absolute; unset, empty or relative, as with "data", it gives way to
// the home folder. A home that is unset, empty or relative leaves an empty string.
TEST(UserDataFolder, FollowsXdgDataHomeThenHomeAndTrustsNoRelativePath) {
  const struct {
    const char* xdgDataHome;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/data", "/home/ann", "/data/orlo-tripfield/"},
      {"/data/", "/home/ann", "/data/orlo-tripfield/"},
      {nullptr, "/home/ann", "/home/ann/.local/share/orlo-tripfield/"},
      {"", "/home/ann/", "/home/ann/.local/share/orlo-tripfield/"},
      {"data", "/home/ann", "/home/ann/.local/share/orlo-tripfield/"},
      {nullptr, "/", "/.local/share/orlo-tripfield/"},
      {nullptr, nullptr, ""},
      {"", "", ""},
      {nullptr, "ann", ""},
  };
  for (const auto& c : cases) {
    // A null character pointer must not be streamed, so an unset variable needs its own text in
    // the failure message.
    EXPECT_EQ(UserDataFolder(c.xdgDataHome, c.home), c.folder)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

TEST(SettingsFolder, FollowsXdgConfigHomeThenHome) {
  const struct {
    const char* xdgConfigHome;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/conf", "/home/ann", "/conf/orlo-tripfield/"},
      {nullptr, "/home/ann", "/home/ann/.config/orlo-tripfield/"},
      {"conf", "/home/ann/", "/home/ann/.config/orlo-tripfield/"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsFolder(c.xdgConfigHome, c.home), c.folder)
        << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace tripfield
