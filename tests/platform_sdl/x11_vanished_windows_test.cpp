// An event sent to a window that has just gone is what SDL's wakeup meets when the window
// closes; it must not end the program. Any other X error still does, as Xlib's own handler
// decides. Each case runs in a child process, since that handler ends the process it is in.

#include "platform/x11_vanished_windows.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None) clash with its names.
#include <X11/Xlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace tripfield {
namespace {

// The child's exit status: 0 when it outlived the error.
int StatusAfter(const std::function<void(Display*, Window)>& request) {
  const pid_t child = fork();
  if (child == 0) {
    IgnoreEventsSentToVanishedWindows();
    // A busy server refuses a connection now and then.
    Display* x = nullptr;
    for (int attempt = 0; attempt < 50 && x == nullptr; ++attempt) {
      x = XOpenDisplay(nullptr);
      if (x == nullptr) usleep(20000);
    }
    if (x == nullptr) _exit(2);
    const Window gone = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(x, gone);
    request(x, gone);
    XSync(x, False);  // the error arrives here
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(X11VanishedWindows, OnlyAnEventSentToAVanishedWindowIsHarmless) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.format = 8;
  EXPECT_EQ(StatusAfter([&](Display* x, Window gone) {
              event.xclient.window = gone;
              XSendEvent(x, gone, False, NoEventMask, &event);
            }),
            0);
  EXPECT_EQ(StatusAfter([](Display* x, Window gone) { XMapWindow(x, gone); }), 1);
}

}  // namespace
}  // namespace tripfield
