// A request on a window that has gone (an event SDL's wakeup sends as the window closes, or
// SDL's own questions about a window another client destroyed) must not end the program. Any
// other X error still does, as Xlib's own handler decides. Each case runs in a child process,
// since that handler ends the process it is in.

#include "platform/sdl/x11_vanished_windows.h"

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
    IgnoreRequestsOnVanishedWindows();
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

TEST(X11VanishedWindows, OnlyRequestsOnAVanishedWindowAreHarmless) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  const struct {
    const char* request;
    std::function<void(Display*, Window)> send;
    int status;
  } cases[] = {
      {"an event sent to it",
       [](Display* x, Window gone) {
         XEvent event{};
         event.xclient.type = ClientMessage;
         event.xclient.format = 8;
         event.xclient.window = gone;
         XSendEvent(x, gone, False, NoEventMask, &event);
       },
       0},
      {"mapping it", [](Display* x, Window gone) { XMapWindow(x, gone); }, 0},
      {"its tree",
       [](Display* x, Window gone) {
         Window root = 0;
         Window parent = 0;
         Window* children = nullptr;
         unsigned int count = 0;
         if (XQueryTree(x, gone, &root, &parent, &children, &count) != 0) XFree(children);
       },
       0},
      {"its geometry, as a drawable",
       [](Display* x, Window gone) {
         Window root = 0;
         int at = 0;
         unsigned int size = 0;
         XGetGeometry(x, gone, &root, &at, &at, &size, &size, &size, &size);
       },
       0},
      {"the name of an atom that does not exist",
       [](Display* x, Window) { XFree(XGetAtomName(x, 0x7fffff)); }, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StatusAfter(c.send), c.status) << c.request;
}

}  // namespace
}  // namespace tripfield
