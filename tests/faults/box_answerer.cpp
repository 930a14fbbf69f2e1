#include "tests/faults/box_answerer.h"

#include <X11/Xatom.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "tests/faults/x_display.h"

namespace tripfield::testing {

namespace {

using namespace std::chrono_literals;

// Windows come and go while the tree is walked; a request about one that has just gone is no
// fault of the test.
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

std::optional<std::string> TextProperty(Display* x, Window window, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x, window, property, 0, 1024, False, type, &actualType, &format, &count,
                         &after, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::optional<std::string> text;
  if (format == 8) text = std::string(reinterpret_cast<const char*>(data), count);
  XFree(data);
  return text;
}

// The caption as GTK and SDL both set it (_NET_WM_NAME), else the older WM_NAME.
std::optional<std::string> Caption(Display* x, Window window) {
  if (auto name = TextProperty(x, window, XInternAtom(x, "_NET_WM_NAME", False),
                               XInternAtom(x, "UTF8_STRING", False))) {
    return name;
  }
  return TextProperty(x, window, XA_WM_NAME, AnyPropertyType);
}

bool IsDialog(Display* x, Window window) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), 0, 16, False,
                         XA_ATOM, &actualType, &format, &count, &after, &data) != Success ||
      data == nullptr) {
    return false;
  }
  const Atom dialog = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  bool found = false;
  const auto* types = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < count && format == 32; ++i)
    found = found || types[i] == dialog;
  XFree(data);
  return found;
}

bool Viewable(Display* x, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(x, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

struct Box {
  Window window;
  std::string caption;
};

// The game's own window may carry a box's caption too; only dialogs are boxes.
void FindBoxes(Display* x, Window window, const std::set<std::string>& captions,
               std::vector<Box>& boxes) {
  if (Viewable(x, window) && IsDialog(x, window)) {
    if (auto caption = Caption(x, window); caption && captions.count(*caption) != 0) {
      boxes.push_back({window, *caption});
    }
  }
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(x, window, &root, &parent, &children, &count) == 0) return;
  for (unsigned int i = 0; i < count; ++i)
    FindBoxes(x, children[i], captions, boxes);
  if (children != nullptr) XFree(children);
}

// Waits until the window is unmapped or destroyed: the box was closed, not replaced by the
// next one (a new box often gets the very same window id).
bool WaitUntilClosed(Display* x, Window window, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    XEvent event;
    while (XCheckWindowEvent(x, window, StructureNotifyMask, &event)) {
      if (event.type == UnmapNotify || event.type == DestroyNotify) return true;
    }
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

}  // namespace

BoxAnswerer::BoxAnswerer(std::string display, std::set<std::string> captions)
    : display_(std::move(display)), captions_(std::move(captions)), thread_([this] { Run(); }) {}

BoxAnswerer::~BoxAnswerer() {
  stop_ = true;
  thread_.join();
}

std::vector<std::string> BoxAnswerer::Answered() const {
  std::lock_guard lock(answeredLock_);
  return answered_;
}

void BoxAnswerer::Run() {
  XSetErrorHandler(IgnoreXErrors);
  Display* x = OpenDisplay(display_);
  if (x == nullptr) return;
  const std::string xdotool = "DISPLAY=" + display_ + " timeout 10 xdotool ";
  while (!stop_) {
    std::vector<Box> boxes;
    FindBoxes(x, DefaultRootWindow(x), captions_, boxes);
    for (const Box& box : boxes) {
      XSelectInput(x, box.window, StructureNotifyMask);
      XSync(x, False);
      // An earlier box with the same id leaves its DestroyNotify behind; taken for this box's
      // close, it would count a box whose Enter was lost, found and counted again.
      for (XEvent stale; XCheckWindowEvent(x, box.window, StructureNotifyMask, &stale);) {
      }
      {
        // GTK takes no key sent to a window with XSendEvent: the key goes through XTest, to
        // the window that has the focus.
        std::lock_guard lock(keyboard_);
        const std::string press =
            xdotool + "windowfocus --sync " + std::to_string(box.window) + " key Return";
        if (std::system(press.c_str()) != 0) continue;
      }
      if (WaitUntilClosed(x, box.window, 3s)) {
        std::lock_guard lock(answeredLock_);
        answered_.push_back(box.caption);
      }
    }
    std::this_thread::sleep_for(50ms);
  }
  XCloseDisplay(x);
}

bool ServerHasBoxFonts(const std::string& display) {
  Display* x = OpenDisplay(display);
  if (x == nullptr) return false;
  int count = 0;
  // The family SDL asks for first; Xvfb's built-in "fixed" is not among them.
  char** names = XListFonts(x, "-*-*-medium-r-normal--*-120-*-*-*-*-iso10646-1", 1, &count);
  if (names != nullptr) XFreeFontNames(names);
  XCloseDisplay(x);
  return count > 0;
}

}  // namespace tripfield::testing
