#include "tests/support/unprivileged_run.h"

#include <errno.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/shell_run.h"

namespace tripfield::testing {

namespace {

namespace fs = std::filesystem;

constexpr const char* Nobody = "65534";

// Its standard output and error together, and its exit status.
std::pair<std::string, int> Run(const std::string& command) {
  const ShellRun run = RunShell(command + " 2>&1");
  return {run.out, run.status};
}

}  // namespace

bool RanAsUnprivilegedUser() {
  if (geteuid() != 0) return false;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();

  // The user's own folder holds the copy and the test's temporary folders: the folder this
  // program lies in, and the temporary folder root was given, may be closed to others.
  char pattern[] = "/tmp/tripfield-nobody-XXXXXX";
  const char* made = mkdtemp(pattern);
  EXPECT_NE(made, nullptr);
  if (made == nullptr) return true;
  const fs::path home(made);
  const fs::path copy = home / "tests";
  std::error_code error;
  fs::copy_file("/proc/self/exe", copy, error);
  EXPECT_FALSE(error) << error.message();
  const std::string owner = std::string(Nobody) + ":" + Nobody;
  const std::string quotedHome = ShellQuoted(home.string());
  const auto [owned, ownedStatus] = Run("chown -R " + owner + " " + quotedHome);
  EXPECT_EQ(ownedStatus, 0) << owned;

  const auto [output, status] =
      Run("TMPDIR=" + quotedHome + " HOME=" + quotedHome + " setpriv --reuid=" + Nobody +
          " --regid=" + Nobody + " --clear-groups " + quotedHome + "/tests --gtest_filter='" +
          name + "'");
  EXPECT_EQ(status, 0) << output;
  // Status 0 alone would also pass a filter that matched nothing, or a test that skipped.
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
  fs::remove_all(home, error);
  return true;
}

bool TrueAsNobody(const std::function<bool()>& check) {
  EXPECT_EQ(geteuid(), 0u) << "only root can become nobody";
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const gid_t group = NobodyId;
    const bool nobody = setgroups(1, &group) == 0 && setgid(NobodyId) == 0 && setuid(NobodyId) == 0;
    _exit(nobody && check() ? 0 : 1);
  }
  int status = 0;
  pid_t ended = -1;
  do {
    ended = waitpid(child, &status, 0);
  } while (ended < 0 && errno == EINTR);
  return ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tripfield::testing
