// The three programs' command lines, run as a player would type them. The game runs with no
// display at all: --help and --version must answer without opening a window.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/shell_run.h"

namespace tripfield {
namespace {

using ProgramRun = testing::ShellRun;

ProgramRun RunProgram(const std::string& program, const std::string& arguments) {
  return testing::RunShell("env -u DISPLAY -u WAYLAND_DISPLAY " + testing::ShellQuoted(program) +
                           " " + arguments);
}

TEST(ProgramOptions, HelpVersionAndABadOptionForEachProgram) {
  const struct {
    const char* path;
    const char* name;
  } programs[] = {
      {TRIPFIELD_GAME, "tripfield"},
      {TRIPFIELD_ENCODE, "tripfield-encode"},
      {TRIPFIELD_SOUNDPACK, "tripfield-soundpack"},
  };
  for (const auto& p : programs) {
    const ProgramRun help = RunProgram(p.path, "--help");
    EXPECT_EQ(help.status, 0) << p.name << help.err;
    EXPECT_EQ(help.out.rfind(std::string("Usage: ") + p.name + " ", 0), 0u) << p.name;
    EXPECT_EQ(help.err, "") << p.name;

    const ProgramRun version = RunProgram(p.path, "--version");
    EXPECT_EQ(version.status, 0) << p.name << version.err;
    EXPECT_EQ(version.out, std::string(p.name) + " " + TRIPFIELD_VERSION + "\n");
    EXPECT_EQ(version.err, "") << p.name;

    const ProgramRun bad = RunProgram(p.path, "--no-such-option");
    EXPECT_EQ(bad.status, 2) << p.name;
    EXPECT_EQ(bad.out, "") << p.name;
    EXPECT_NE(bad.err, "") << p.name;
  }
}

TEST(ProgramOptions, TheGameListsItsSpeechChoice) {
  const ProgramRun help = RunProgram(TRIPFIELD_GAME, "--help");
  EXPECT_NE(help.out.find("--speech NAME"), std::string::npos);
  EXPECT_NE(help.out.find("dispatcher"), std::string::npos);
  const ProgramRun bad = RunProgram(TRIPFIELD_GAME, "--speech espeak");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--speech takes recordings or dispatcher"), std::string::npos);
}

}  // namespace
}  // namespace tripfield
