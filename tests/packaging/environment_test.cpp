// The environment variables the game reads: all in one list, and that list in both places a
// player looks, the --help text and the manual page.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/environment_variables.h"
#include "tests/support/shell_run.h"

namespace tripfield {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> ListedNames() {
  std::set<std::string> names;
  for (const EnvironmentVariable& variable : GameEnvironment) {
    std::string_view rest = variable.names;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(", ");
      names.emplace(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    }
  }
  return names;
}

// A getenv("NAME") anywhere in the game's code that the list lacks; names read in a loop over
// several are not seen here, and are listed by hand.
TEST(Environment, EveryVariableTheGameAsksForByNameIsListed) {
  const std::set<std::string> listed = ListedNames();
  const std::regex call(R"re(getenv\("([A-Za-z0-9_]+)"\))re");
  std::set<std::string> found;
  for (const char* folder : {"game", "platform", "sound", "speech", "assets"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(TRIPFIELD_SOURCE) / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      const std::string code = ReadFile(entry.path());
      for (auto match = std::sregex_iterator(code.begin(), code.end(), call);
           match != std::sregex_iterator(); ++match) {
        found.insert((*match)[1]);
        EXPECT_TRUE(listed.contains((*match)[1])) << (*match)[1] << " in " << entry.path();
      }
    }
  }
  // The scan itself works: these two are read by name.
  EXPECT_TRUE(found.contains("TRIPFIELD_SPEECH"));
  EXPECT_TRUE(found.contains("XDG_DATA_HOME"));
}

TEST(Environment, TheHelpAndTheManualPageNameEveryListedVariable) {
  const testing::ShellRun help = testing::RunShell(
      "env -u DISPLAY -u WAYLAND_DISPLAY " + testing::ShellQuoted(TRIPFIELD_GAME) + " --help");
  ASSERT_EQ(help.status, 0) << help.err;
  const std::size_t section = help.out.find("\nEnvironment:\n");
  ASSERT_NE(section, std::string::npos) << help.out;
  const std::string page = ReadFile(TRIPFIELD_MAN_PAGE);
  const std::size_t pageSection = page.find(".SH ENVIRONMENT\n");
  ASSERT_NE(pageSection, std::string::npos) << page;
  for (const EnvironmentVariable& variable : GameEnvironment) {
    const std::string names(variable.names);
    EXPECT_NE(help.out.find("\n  " + names, section), std::string::npos) << names;
    EXPECT_NE(page.find(".TP\n\\fB" + names + "\\fR\n", pageSection), std::string::npos) << names;
  }
}

}  // namespace
}  // namespace tripfield
