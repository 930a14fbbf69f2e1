// The built game with a message box up, ended from outside as a desktop logout or `kill` ends
// it: it must go at once, leave no box behind, and keep its saved game whole.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "tests/e2e/child_process.h"
#include "tests/support/text_file.h"
#include "tests/support/wave_writer.h"

namespace tripfield {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

using testing::ReadText;

int RunHelper(const std::vector<std::string>& args, const std::string& display,
              const fs::path& log) {
  std::vector<std::string> argv = {X_BOX_HELPER};
  argv.insert(argv.end(), args.begin(), args.end());
  testing::ChildProcess helper(argv, {{"DISPLAY", display}}, log.string());
  return helper.WaitFor(milliseconds(30000)).value_or(-1);
}

TEST(RealProgramBox, TerminationEndsTheGameThroughItsBoxAndKeepsTheSave) {
  const struct {
    const char* box;
    bool zenity;
    int signal;
  } cases[] = {
      {"zenity", true, SIGTERM},
      {"SDL", false, SIGTERM},
      {"SDL", false, SIGINT},
  };
  for (const auto& c : cases) {
    testing::TempFolder folder;
    testing::PrivateDisplay display((folder.Path() / "xvfb.log").string());
    ASSERT_FALSE(display.Name().empty());
    // No sounds: the first one the game plays gives its box.
    fs::copy_file(TRIPFIELD_GAME_EXE, folder.Path() / "tripfield");
    const std::string save = "a saved game, byte for byte\n";
    std::ofstream(folder.Path() / "savegame.dat", std::ios::binary) << save;
    fs::create_directories(folder.Path() / "empty");
    testing::ChildProcess game(
        {(folder.Path() / "tripfield").string()},
        testing::WithOwnUserFolders(
            {{"DISPLAY", display.Name()},
             {"ALSOFT_DRIVERS", "null"},
             {"PATH", c.zenity ? "/usr/bin:/bin" : (folder.Path() / "empty").string()},
             // SDL's box is said through speech-dispatcher: the user's daemon is not to be
             // started.
             {"SPEECHD_CMD", "/bin/false"},
             {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" TRIPFIELD_LSAN_SUPPRESSIONS}},
            folder.Path()),
        (folder.Path() / "game.err").string());
    ASSERT_TRUE(game.Started());
    const fs::path log = folder.Path() / "helper.log";
    ASSERT_EQ(RunHelper({"wait", "Error! ", "30"}, display.Name(), log), 0)
        << c.box << ": no box; " << ReadText(folder.Path() / "game.err");

    ASSERT_TRUE(game.Kill(c.signal));
    const std::optional<int> status = game.WaitFor(milliseconds(10000));
    EXPECT_EQ(status, 0) << c.box << " " << c.signal << ": the game did not end";
    EXPECT_EQ(RunHelper({"gone", "Error! "}, display.Name(), log), 0) << c.box << ": a box stays";
    EXPECT_EQ(ReadText(folder.Path() / "savegame.dat"), save) << c.box;
  }
}

}  // namespace
}  // namespace tripfield
