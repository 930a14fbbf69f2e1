// The player at the screen, in a process of its own: a process that forks (as SDL does to draw
// its box) must not copy a test thread in the middle of an Xlib call.
//
//   x_box_helper press TITLE SECONDS   find the box, print (to stderr) its window class and the
//                                      arguments of the process showing it, a line each, then
//                                      press Enter until it goes (exit 0)
//   x_box_helper wait TITLE SECONDS    exit 0 once the box is shown
//   x_box_helper gone TITLE            exit 0 when no such box is shown

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/boxes/x_windows.h"

int main(int argc, char** argv) {
  using namespace tripfield::testing;
  if (argc < 3) return 64;
  const std::string verb = argv[1];
  const std::string title = argv[2];
  const double seconds = argc > 3 ? std::atof(argv[3]) : 0;
  if (verb == "gone") return FindWindowByTitle(title, 0) ? 1 : 0;
  auto box = FindWindowByTitle(title, seconds);
  if (!box) return 1;
  if (verb == "wait") return 0;
  if (verb == "press") {
    std::fprintf(stderr, "class %s\n", WindowClass(*box).c_str());
    for (const std::string& arg : WindowOwnerArguments(*box))
      std::fprintf(stderr, "argument %s\n", arg.c_str());
    return PressEnterUntilGone(*box, seconds) ? 0 : 2;
  }
  return 64;
}
