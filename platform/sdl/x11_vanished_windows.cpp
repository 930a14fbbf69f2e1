#include "platform/sdl/x11_vanished_windows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdint>

namespace tripfield {

namespace {

// Xlib's handler from before ours: it reports the error and ends the program.
XErrorHandler previousHandler = nullptr;

int HandleXError(Display* display, XErrorEvent* error) {
  // A window taken as a drawable gives BadDrawable, and a query for the parent of a window that
  // is gone hands on whatever it left: the error does not always name the window itself.
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

// The watched window's id rides in the filter's own pointer.
int KeepOnlyDestruction(void* watched, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* message = event->syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x = message->msg.x11.event;
  return x.type == DestroyNotify &&
         x.xdestroywindow.window == static_cast<Window>(reinterpret_cast<std::uintptr_t>(watched));
}

}  // namespace

void IgnoreRequestsOnVanishedWindows() {
  XErrorHandler previous = XSetErrorHandler(HandleXError);
  if (previous != HandleXError) previousHandler = previous;
}

bool WatchForDestruction(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  SDL_SetEventFilter(KeepOnlyDestruction,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(info.info.x11.window)));
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
}

void StopWatchingForDestruction() {
  SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
  SDL_SetEventFilter(nullptr, nullptr);
}

}  // namespace tripfield
