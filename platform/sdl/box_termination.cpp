#include "platform/sdl/box_termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cassert>

namespace tripfield {

namespace {

// A signal handler reaches only what is global. One box is up at a time, on the main thread.
volatile sig_atomic_t terminatedBy = 0;
volatile sig_atomic_t boxProcess = -1;
struct sigaction previousTerm {};
struct sigaction previousInt {};
bool guarding = false;

// The children of the main thread from /proc, into `children`; how many. Only calls that are
// safe in a signal handler: no allocation, no stdio.
int ReadChildren(pid_t* children, int capacity) {
  char path[64] = "/proc/self/task/";
  char digits[16];
  int count = 0;
  for (pid_t pid = getpid(); pid > 0 && count < 15; pid /= 10)
    digits[count++] = static_cast<char>('0' + pid % 10);
  char* at = path + 16;
  while (count > 0)
    *at++ = digits[--count];
  const char tail[] = "/children";
  for (char c : tail)
    *at++ = c;
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  char text[1024];
  const ssize_t length = read(file, text, sizeof text - 1);
  close(file);
  int found = 0;
  pid_t child = 0;
  for (ssize_t i = 0; i <= length && found < capacity; ++i) {
    if (i < length && text[i] >= '0' && text[i] <= '9') {
      child = child * 10 + (text[i] - '0');
    } else {
      if (child > 0) children[found++] = child;
      child = 0;
    }
  }
  return found;
}

constexpr int MaxChildren = 64;
// The children there were before the box: anything newer is the box.
pid_t childrenBefore[MaxChildren];
volatile sig_atomic_t childrenBeforeCount = 0;

// SDL draws its box in a child it forks, a copy of this process with this very handler, so
// only SIGKILL ends it.
void EndNewChildren() {
  pid_t now[MaxChildren];
  const int count = ReadChildren(now, MaxChildren);
  for (int i = 0; i < count; ++i) {
    bool old = false;
    for (int j = 0; j < childrenBeforeCount; ++j)
      old = old || childrenBefore[j] == now[i];
    if (!old) kill(now[i], SIGKILL);
  }
}

void OnTermination(int signal) {
  terminatedBy = signal;
  const pid_t box = boxProcess;
  if (box > 0) {
    kill(box, SIGTERM);
  } else {
    EndNewChildren();
  }
}

}  // namespace

BoxTermination::BoxTermination() {
  assert(!guarding && "one message box at a time");
  guarding = true;
  terminatedBy = 0;
  Watch(-1);
  struct sigaction action {};
  action.sa_handler = OnTermination;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, &previousTerm);
  sigaction(SIGINT, &action, &previousInt);
}

BoxTermination::~BoxTermination() {
  sigaction(SIGTERM, &previousTerm, nullptr);
  sigaction(SIGINT, &previousInt, nullptr);
  guarding = false;
}

void BoxTermination::Watch(pid_t box) {
  if (box < 0) childrenBeforeCount = ReadChildren(childrenBefore, MaxChildren);
  boxProcess = box;
}

int BoxTermination::Signal() const {
  return terminatedBy;
}

}  // namespace tripfield
