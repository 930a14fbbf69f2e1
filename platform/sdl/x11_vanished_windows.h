#pragma once

// Kept opaque so that the platform's header needs no SDL or X headers.
struct SDL_Window;

namespace tripfield {

// Makes the X errors of a request on a window that no longer exists harmless; every other X
// error is handled as before. Xlib's default handler would end the program (status 1) instead:
// - SDL wakes its event wait with an event sent to the game's window over a second display
//   connection, and sent just as the window closes, that event can reach the server after the
//   window is gone;
// - a window destroyed by another client is still asked about by SDL (its tree, its position,
//   its input events) until the game has seen the destruction and unloaded.
// Call before SDL starts its video.
void IgnoreRequestsOnVanishedWindows();

// SDL makes no window event of its own when another client destroys the window: of X's events
// this lets the window's DestroyNotify alone into SDL's queue, as an SDL_SYSWMEVENT, so that the
// pump sees the end of the window in its place among the other events. The others stay out, so
// they neither fill the queue nor wake a wait. This is SDL's one event filter; false when the
// window is not an X window.
bool WatchForDestruction(SDL_Window* window);
void StopWatchingForDestruction();

}  // namespace tripfield
