#include "platform/sdl/dialog_program.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/sdl/box_termination.h"

namespace tripfield {

namespace {

const char* IconOption(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Critical:
      return "--error";
    case MessageIcon::Exclamation:
      return "--warning";
    case MessageIcon::Information:
    case MessageIcon::None:
      break;
  }
  return "--info";
}

}  // namespace

std::string FindDialogProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  std::string_view folders = path;
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // A relative entry would find whatever the current folder holds.
    if (folder.empty() || folder.front() != '/') continue;
    std::string candidate = std::string(folder) + "/" + name;
    struct stat facts {};
    if (stat(candidate.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

DialogResult RunDialog(const std::string& program, const std::string& text,
                       const std::string& caption, MessageIcon icon, BoxTermination& termination) {
  // Everything the child needs is made before the fork: after it, only calls that are safe in
  // a copy of a threaded process.
  std::vector<std::string> args = {program, IconOption(icon), "--no-markup", "--title",
                                   caption, "--text",         text};
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();

  const pid_t child = fork();
  if (child < 0) return DialogResult::Failed;
  if (child == 0) {
    // The box goes with the game, even when the game is killed outright.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    // The toolkit's own chatter is not the game's.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  termination.Watch(child);
  int status = 0;
  pid_t done;
  do {
    done = waitpid(child, &status, 0);
  } while (done < 0 && errno == EINTR);
  termination.Watch(-1);
  if (done != child) return DialogResult::Failed;
  if (WIFSIGNALED(status)) return DialogResult::Closed;  // ended from outside: the box is gone
  // zenity: 0 OK, 1 closed another way, 5 timed out; anything else is its own failure (255)
  // or the exec's (127).
  const int code = WEXITSTATUS(status);
  return code == 0 || code == 1 || code == 5 ? DialogResult::Closed : DialogResult::Failed;
}

}  // namespace tripfield
