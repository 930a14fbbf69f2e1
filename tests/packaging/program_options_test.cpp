// The three programs' command lines, run as a player would type them. The game runs with no
// display at all: --help and --version must answer without opening a window.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/shell_run.h"

namespace tripfield {
namespace {

using ProgramRun = testing::ShellRun;

// Takes both display variables out of the environment first, so the answers cannot lean on the
// desktop the tests run on. The path is quoted for the shell, but the arguments go in as they are,
// so the shell splits "--speech espeak" into two words.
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
    // A backward search from position 0 can match only at the very start, so 0 means the help
    // begins with the usage line. The space after the name keeps "tripfield" from passing on
    // "tripfield-encode".
    EXPECT_EQ(help.out.rfind(std::string("Usage: ") + p.name + " ", 0), 0u) << p.name;
    EXPECT_EQ(help.err, "") << p.name;

    const ProgramRun version = RunProgram(p.path, "--version");
    EXPECT_EQ(version.status, 0) << p.name << version.err;
    EXPECT_EQ(version.out, std::string(p.name) + " " + TRIPFIELD_VERSION + "\n");
    EXPECT_EQ(version.err, "") << p.name;

    // A refused command line exits with 2, keeps standard output empty and puts its complaint on
    // standard error.
    const ProgramRun bad = RunProgram(p.path, "--no-such-option");
    EXPECT_EQ(bad.status, 2) << p.name;
    EXPECT_EQ(bad.out, "") << p.name;
    EXPECT_NE(bad.err, "") << p.name;
  }
}

TEST(ProgramOptions, TheGameListsItsSpeechAndSoundDeviceChoices) {
  const ProgramRun help = RunProgram(TRIPFIELD_GAME, "--help");
  EXPECT_NE(help.out.find("--speech NAME"), std::string::npos);
  EXPECT_NE(help.out.find("dispatcher"), std::string::npos);
  // Matched with its column spacing, so realigning the help text breaks this check.
  EXPECT_NE(help.out.find("--audio NAME   the sound device: openal (the default)"),
            std::string::npos);
  // Device names are compared with their case: "OpenAL" is refused although "openal" is the
  // default.
  const struct {
    const char* arguments;
    const char* error;
  } refused[] = {
      {"--speech espeak", "--speech takes recordings or dispatcher"},
      // The simulated device plays nothing a player could hear: it is no choice.
      {"--audio simulated", "--audio takes openal (the default)"},
      {"--audio OpenAL", "--audio takes openal (the default)"},
  };
  for (const auto& r : refused) {
    const ProgramRun bad = RunProgram(TRIPFIELD_GAME, r.arguments);
    EXPECT_EQ(bad.status, 2) << r.arguments;
    EXPECT_NE(bad.err.find(r.error), std::string::npos) << r.arguments << ": " << bad.err;
  }
}

}  // namespace
}  // namespace tripfield
