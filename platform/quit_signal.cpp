/*
 * Notes the latest SIGTERM or SIGINT for polling, then passes it to the handler installed before.
 */
#include "platform/quit_signal.h"

#include <signal.h>

namespace tripfield {

namespace {

// A signal handler reaches only what is global.
volatile sig_atomic_t noted = 0;
struct sigaction previousTerm {};
struct sigaction previousInt {};
bool watching = false;

void OnQuitSignal(int signal, siginfo_t* info, void* context) {
  noted = signal;
  const struct sigaction& previous = signal == SIGTERM ? previousTerm : previousInt;
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler == SIG_DFL) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    // The signal is blocked while its handler runs, so this one stays pending and ends the program
    // once the handler returns.
    raise(signal);
  } else if (previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  }
}

}  // namespace

void WatchQuitSignals() {
  // A second call would save OnQuitSignal as its own predecessor, and the handler would call
  // itself without end.
  if (watching) return;
  watching = true;
  struct sigaction action {};
  action.sa_sigaction = OnQuitSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, &previousTerm);
  sigaction(SIGINT, &action, &previousInt);
}

int QuitSignal() {
  return noted;
}

}  // namespace tripfield
