#pragma once

namespace tripfield {

// SDL wakes its event wait with an event sent to the game's window over a second display
// connection. Sent just as the window closes, that event can reach the X server after the
// window is gone, and Xlib's default handler then ends the program (status 1) when SDL shuts
// the connection. This makes that one error, an event sent to a window that no longer exists,
// harmless; every other X error is handled as before. Call before SDL starts its video.
void IgnoreEventsSentToVanishedWindows();

}  // namespace tripfield
