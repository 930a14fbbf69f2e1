// The box answerer against a GTK dialog (zenity's), whose keys must come through XTest to the
// focused window: a box with a caption it was given is closed with Enter, any other is left.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/faults/box_answerer.h"
#include "tests/faults/real_program.h"

namespace tripfield::testing {
namespace {

// zenity's exit status: 0 for OK, 5 when its timeout ran out with nobody answering.
int ShowZenity(const std::string& display, const std::string& caption, int timeoutSeconds) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    const std::string timeout = "--timeout=" + std::to_string(timeoutSeconds);
    execlp("zenity", "zenity", "--warning", "--title", caption.c_str(), "--text",
           "Error opening file TITLE.WAV", timeout.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BoxAnswerer, ClosesTheGtkDialogsWithItsCaptionsOnly) {
  VirtualDisplay display;
  ASSERT_TRUE(display.Ok()) << "no virtual display (Xvfb) could be started";
  BoxAnswerer answerer(display.Name(), {"Error! "});
  struct Case {
    std::string caption;
    int timeoutSeconds;
    int exitStatus;
  };
  for (const Case& c : {Case{"Error! ", 30, 0}, Case{"Orlo Tripfield", 3, 5}}) {
    EXPECT_EQ(ShowZenity(display.Name(), c.caption, c.timeoutSeconds), c.exitStatus) << c.caption;
  }
  EXPECT_EQ(answerer.Answered(), std::vector<std::string>{"Error! "});
}

}  // namespace
}  // namespace tripfield::testing
