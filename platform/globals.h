#pragma once

#include <cstdint>
#include <string>

namespace tripfield {

// The program's module globals that every layer shares. Only the window's key-down event writes
// the two key globals; the game's loops read and clear them.
struct Globals {
  std::string AppPath;  // the folder of the sounds, ending in "/": the executable's own when
                        // they lie there, else the installed data folder
  std::int16_t LastKeyCode = 0;
  std::int16_t LastShift = 0;
  bool ErrorFlag = false;  // set by a caught run-time failure; PlaySound also sets and clears it
};

}  // namespace tripfield
