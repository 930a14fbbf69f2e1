#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tripfield::testing {

// A program this test started. It is ended by its own id, never by name: SIGTERM, then SIGKILL
// if it does not go.
class ChildProcess {
 public:
  // Starts `argv` with this process's environment changed by `env` (an empty value removes
  // the variable), its standard error in `stderrPath`. With `displayFd` set, the write end of
  // a pipe becomes that descriptor in the child and `readEnd` receives the read end.
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& stderrPath, std::optional<int> displayFd = std::nullopt,
               int* readEnd = nullptr);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // The exit status, or nothing while it still runs after `timeout`. A death by signal s is
  // 128 + s.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);
  void Terminate();
  // Sends the signal, as `kill` does; false when the program has already ended.
  bool Kill(int signal);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// A private X display (Xvfb -displayfd): keys typed on it reach no other test's window.
class PrivateDisplay {
 public:
  explicit PrivateDisplay(const std::string& logPath);
  // ":N", or empty when the server did not come up.
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::optional<ChildProcess> server_;
};

// `env` with the game's settings and data folders (XDG_CONFIG_HOME, XDG_DATA_HOME) inside
// `folder`, where `env` names none: a player's own settings file, records or screen reader's
// voice must never change what the built game does in a test, nor a test change them.
std::map<std::string, std::string> WithOwnUserFolders(std::map<std::string, std::string> env,
                                                      const std::filesystem::path& folder);

// Runs a command through the shell and answers its standard output; nothing when it failed.
std::optional<std::string> RunCommand(const std::string& command);

}  // namespace tripfield::testing
