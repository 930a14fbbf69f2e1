#pragma once

#include <string>

namespace tripfield::testing {

// How a shell command ended and what it wrote.
struct ShellRun {
  int status = -1;  // its exit status; -1 when it could not run or was killed
  std::string out;
  std::string err;
};

// Runs `command` through /bin/sh, as a user would type it, keeping its output and its error
// output apart.
ShellRun RunShell(const std::string& command);

// `text` as one word for the shell, whatever quotes it holds.
std::string ShellQuoted(const std::string& text);

}  // namespace tripfield::testing
