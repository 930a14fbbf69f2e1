#pragma once

// Include after gtest, if at all with it: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <thread>

namespace tripfield::testing {

// A connection to the display, tried again for a while when a busy server refuses one (it does
// now and then, under load); null when none came.
inline Display* OpenDisplay(const std::string& display) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (Display* x = XOpenDisplay(display.c_str())) return x;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

}  // namespace tripfield::testing
