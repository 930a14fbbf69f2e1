#include "platform/x11_vanished_windows.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace tripfield {

namespace {

// Xlib's handler from before ours: it reports the error and ends the program.
XErrorHandler previousHandler = nullptr;

int HandleXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void IgnoreEventsSentToVanishedWindows() {
  XErrorHandler previous = XSetErrorHandler(HandleXError);
  if (previous != HandleXError) previousHandler = previous;
}

}  // namespace tripfield
