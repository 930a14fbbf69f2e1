#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/wave_writer.h"

namespace tripfield::testing {

// An X server of the test's own, so that no other test's window takes its keys and a program
// that gives up root can still connect (access control is off). Stopped with the object.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Ok() const { return !name_.empty(); }
  const std::string& Name() const { return name_; }  // ":N"

 private:
  pid_t server_ = -1;
  std::string name_;
};

// The built game, copied into a folder of its own with whatever sounds a test puts there, run
// as a child process on a virtual display and typed into with xdotool.
class RealProgram {
 public:
  struct Options {
    std::vector<std::string> environment;  // "NAME=value", added to the test's own
    bool asNobody = false;                 // give up root before the program starts
    long fileSizeLimit = -1;               // RLIMIT_FSIZE in bytes, when not -1
  };

  explicit RealProgram(const VirtualDisplay& display);
  ~RealProgram();
  RealProgram(const RealProgram&) = delete;
  RealProgram& operator=(const RealProgram&) = delete;

  const std::filesystem::path& Folder() const { return folder_.Path(); }
  void Start(const Options& options);
  // Waits until the program's error output holds `text`; false after `seconds`.
  bool WaitForOutput(const std::string& text, double seconds);
  // Waits until the file exists in the program's folder; false after `seconds`.
  bool WaitForFile(const std::string& name, double seconds);
  // Types keys (xdotool names) into the game's window, `pause` seconds apart.
  bool Keys(const std::vector<std::string>& keys, double pause = 0.3);
  // The close box: the window manager's request to close the window (WM_DELETE_WINDOW).
  bool CloseWindow();
  // The child's wait status once it has ended; nothing after `seconds` (it is then killed).
  std::optional<int> WaitForExit(double seconds);
  std::string Output() const;  // everything the program wrote to its error output

 private:
  bool FindWindow();

  const VirtualDisplay& display_;
  TempFolder folder_;
  std::filesystem::path output_;
  pid_t child_ = -1;
  unsigned long window_ = 0;
};

}  // namespace tripfield::testing
