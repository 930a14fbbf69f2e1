#pragma once

#include <sys/types.h>

namespace tripfield {

// While one lives, SIGTERM and SIGINT do not wait behind the message box on screen: the signal
// is noted and the box's process (the dialog program, or the child SDL draws its box in) is
// ended, so that the box call returns and the caller can end the program. The signals'
// previous handlers come back when it goes.
class BoxTermination {
 public:
  BoxTermination();
  ~BoxTermination();
  BoxTermination(const BoxTermination&) = delete;
  BoxTermination& operator=(const BoxTermination&) = delete;

  // The process that shows the box now, or -1: then the children of the main thread that were
  // not there at this call are ended (SDL's box runs in one it forks).
  void Watch(pid_t box);
  // The signal that arrived, or 0.
  int Signal() const;
};

}  // namespace tripfield
