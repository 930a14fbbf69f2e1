/*
 * Child programs are spawned with a changed environment, polled until they end, and stopped by
 * signal if they outlive their owner. The process id and the collected status together carry the
 * state: once a status is stored, the id is no longer waited on or signalled, because the system
 * may reuse it. The private display builds on this, running Xvfb as a child and learning its
 * number through a pipe.
 */
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace tripfield::testing {

namespace {

// Inherited entries named in `env` are dropped first, so a replaced variable appears once. An
// empty value, as in {"ALSOFT_DRIVERS", ""}, is then not added back.
std::vector<std::string> ChangedEnvironment(const std::map<std::string, std::string>& env) {
  std::vector<std::string> result;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (!env.contains(entry.substr(0, entry.find('=')))) result.push_back(entry);
  }
  for (const auto& [name, value] : env) {
    if (!value.empty()) result.push_back(name + "=" + value);
  }
  return result;
}

// The pointers lead into `strings`, which must stay alive and unchanged until the spawn. The
// closing null marks the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings)
    pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

// On failure `pid_` stays -1, which Started() reports, and `readEnd` is not written. On success
// the caller owns the read end and must close it.
ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env,
                           const std::string& stderrPath, std::optional<int> displayFd,
                           int* readEnd) {
  int pipeEnds[2] = {-1, -1};
  if (displayFd && pipe2(pipeEnds, O_CLOEXEC) != 0) return;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // dup2 leaves the copy open across exec; both originals close there.
  if (displayFd) posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], *displayFd);

  std::vector<std::string> args = argv;
  std::vector<std::string> environment = ChangedEnvironment(env);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(environment);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, the reader sees end of file when the child exits, instead
  // of waiting for more.
  if (displayFd) close(pipeEnds[1]);
  if (error != 0) {
    if (displayFd) close(pipeEnds[0]);
    return;
  }
  pid_ = pid;
  if (readEnd != nullptr) *readEnd = displayFd ? pipeEnds[0] : -1;
}

// May block for about ten seconds, five for each signal.
ChildProcess::~ChildProcess() {
  Terminate();
}

// A child can be reaped only once, so its status is kept and later calls return it at once. A zero
// timeout still checks once. Death by SIGKILL, signal 9, gives 137.
std::optional<int> ChildProcess::WaitFor(std::chrono::milliseconds timeout) {
  if (status_ || pid_ <= 0) return status_;
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_;
    }
    // A negative result means there is no such child to wait for, so more polling would be
    // useless.
    if (done < 0 || std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void ChildProcess::Terminate() {
  if (pid_ <= 0 || status_) return;
  kill(pid_, SIGTERM);
  // This tests whether a status arrived, not its value: an exit status of 0 also ends the work
  // here.
  if (WaitFor(std::chrono::milliseconds(5000))) return;
  kill(pid_, SIGKILL);
  WaitFor(std::chrono::milliseconds(5000));
}

bool ChildProcess::Kill(int signal) {
  return pid_ > 0 && !status_ && kill(pid_, signal) == 0;
}

PrivateDisplay::PrivateDisplay(const std::string& logPath) {
  constexpr int DisplayFd = 3;
  int readEnd = -1;
  // Built in place because a ChildProcess can't be copied. With -displayfd the server picks a free
  // number itself, so displays started side by side don't collide.
  server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(DisplayFd),
                                           "-screen", "0", "640x480x24", "-nolisten", "tcp"},
                  std::map<std::string, std::string>{}, logPath, DisplayFd, &readEnd);
  if (!server_->Started() || readEnd < 0) return;
  // The server writes its display number once it accepts connections.
  std::string number;
  pollfd ready{readEnd, POLLIN, 0};
  // The ten seconds apply to each byte. "99" and a newline give ":99"; a server that dies first
  // closes the pipe, the read returns 0 and the name stays empty.
  while (poll(&ready, 1, 10000) == 1) {
    char c = 0;
    if (read(readEnd, &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(readEnd);
  if (!number.empty()) name_ = ":" + number;
}

// Lines longer than the buffer arrive in pieces and are joined. A nonzero exit discards the output
// already read.
std::optional<std::string> RunCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
    output += buffer;
  if (pclose(pipe) != 0) return std::nullopt;
  return output;
}

std::map<std::string, std::string> WithOwnUserFolders(std::map<std::string, std::string> env,
                                                      const std::filesystem::path& folder) {
  const struct {
    const char* variable;
    const char* name;
  } homes[] = {{"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"}};
  // Not made here: the game makes the folders it writes into, and finds no settings in a
  // folder that is not there.
  for (const auto& home : homes) {
    // A variable given with an empty value counts as named and is left alone.
    if (!env.contains(home.variable)) env[home.variable] = (folder / home.name).string();
  }
  return env;
}

}  // namespace tripfield::testing
