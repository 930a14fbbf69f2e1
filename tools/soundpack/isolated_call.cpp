/*
 * Runs a function in a forked child and carries the string it returns back through a pipe. The
 * parent reads to end of file before it waits for the child, since a child with more output than
 * the pipe holds would otherwise block forever.
 */
#include "tools/soundpack/isolated_call.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tripfield {
namespace {

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A pipe may take only part of the bytes, so the rest is offered again.
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> RunIsolated(const std::function<std::string()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(fds[0]);
    bool written = WriteAll(fds[1], work());
    // _exit: no exit handlers and no flush of the parent's buffered output a second time.
    _exit(written ? 0 : 1);
  }
  // While the parent held this end open, its read would never see end of file.
  close(fds[1]);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return bytes;
}

}  // namespace tripfield
