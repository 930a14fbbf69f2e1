/*
 * Runs shell commands, reading their output through a pipe and their errors from a temporary file,
 * so neither stream can block the other.
 */
#include "tests/support/shell_run.h"

#include <sys/wait.h>

#include <cstdio>

#include "tests/support/wave_writer.h"

namespace tripfield::testing {

namespace {

void Append(FILE* from, std::string& to) {
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, from)) > 0)
    to.append(buffer, count);
}

}  // namespace

ShellRun RunShell(const std::string& command) {
  TempFolder errors;
  const std::string errFile = (errors.Path() / "err").string();
  ShellRun run;
  // The newline before the closing brace ends the command even if its last line is a comment; the
  // braces redirect the errors of a whole command list.
  FILE* pipe = popen(("{ " + command + "\n} 2>" + ShellQuoted(errFile)).c_str(), "r");
  if (pipe == nullptr) return run;
  Append(pipe, run.out);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* err = std::fopen(errFile.c_str(), "r")) {
    Append(err, run.err);
    std::fclose(err);
  }
  return run;
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // it's becomes 'it'\''s': close the quotes, add an escaped quote, open them again.
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace tripfield::testing
