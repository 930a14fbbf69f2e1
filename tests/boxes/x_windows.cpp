/*
 * These helpers look at and act on windows of the X display named by DISPLAY. Each public query
 * opens its own connection and closes it before returning, so a window passes between calls as a
 * bare id that may have vanished in the meantime. Finding a window polls a walk of the tree from
 * the root; pressing Enter hands the key to xdotool and judges success by the window's visibility
 * alone.
 */
#include "tests/boxes/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace tripfield::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Errors of windows that vanish during the walk are expected, not fatal.
int IgnoreErrors(Display*, XErrorEvent*) {
  // Xlib's default handler would end the process. Here the failed call just returns zero, which
  // the callers test.
  return 0;
}

// The display is null when it can't be opened, so users test it before any other call. The error
// handler belongs to the whole process and outlasts the connection.
struct Connection {
  Connection() : display(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreErrors); }
  ~Connection() {
    if (display != nullptr) XCloseDisplay(display);
  }
  Display* display;
};

// IsViewable also requires every ancestor to be mapped. A window that has vanished counts as not
// shown.
bool Shown(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// Searches depth first, the window before its children, and stops at the first match. A hidden
// window with the right title doesn't end the search.
std::optional<Window> Find(Display* display, Window window, const std::string& title) {
  // The raw bytes of WM_NAME: SDL writes it as UTF8_STRING, which XFetchName does not return.
  XTextProperty name{};
  if (XGetWMName(display, window, &name) != 0 && name.value != nullptr) {
    // The whole title must match byte for byte: "Error! " doesn't match "Error!".
    const bool match = title == std::string(reinterpret_cast<char*>(name.value), name.nitems);
    XFree(name.value);
    if (match && Shown(display, window)) return window;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i)
    found = Find(display, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

// The condition is tested before the deadline, so even 0 seconds gives one look. A slow condition
// can overrun the limit.
bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace

std::optional<unsigned long> FindWindowByTitle(const std::string& title, double seconds) {
  Connection x;
  if (x.display == nullptr) return std::nullopt;
  std::optional<Window> found;
  WaitFor(
      [&] { return (found = Find(x.display, DefaultRootWindow(x.display), title)).has_value(); },
      seconds);
  return found;
}

std::string WindowClass(unsigned long window) {
  Connection x;
  XClassHint hint{};
  if (x.display == nullptr || XGetClassHint(x.display, window, &hint) == 0) return "";
  std::string name = hint.res_class != nullptr ? hint.res_class : "";
  XFree(hint.res_name);
  XFree(hint.res_class);
  return name;
}

std::vector<std::string> WindowOwnerArguments(unsigned long window) {
  Connection x;
  if (x.display == nullptr) return {};
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  const Atom pidAtom = XInternAtom(x.display, "_NET_WM_PID", False);
  // A window without the property still gives Success, but with a null value.
  if (XGetWindowProperty(x.display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &value) != Success ||
      value == nullptr) {
    return {};
  }
  // A 32-bit property comes back as longs.
  const long pid = count == 1 && format == 32 ? *reinterpret_cast<long*>(value) : 0;
  XFree(value);
  if (pid <= 0) return {};
  // The kernel separates the arguments with NUL bytes, so spaces and newlines inside one survive.
  // If the process is gone, the list is empty.
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::vector<std::string> args;
  for (std::string arg; std::getline(file, arg, '\0');)
    args.push_back(arg);
  return args;
}

bool WindowShown(unsigned long window) {
  Connection x;
  return x.display != nullptr && Shown(x.display, window);
}

bool PressEnterUntilGone(unsigned long window, double seconds) {
  // xdotool sends the key to whichever window has the focus, so the focus must arrive first.
  const std::string command =
      "xdotool windowfocus --sync " + std::to_string(window) + " key Return >/dev/null 2>&1";
  // A dialog that took the key before it was ready stays: it gets another, a moment later.
  return WaitFor(
      [&] {
        if (!WindowShown(window)) return true;
        (void)std::system(command.c_str());
        // Each press gets a second to work before the outer wait tries another.
        return WaitFor([&] { return !WindowShown(window); }, 1.0);
      },
      seconds);
}

}  // namespace tripfield::testing
