#pragma once

namespace tripfield {

// SIGTERM and SIGINT, noted as they arrive for the waits that run no window event (a timed
// wait of the game, the start-up's wait for the speech daemon), then handed on to the handler
// that was there before: SDL's queues a quit for the next event pump, and with none the
// signal's default action ends the program.
void WatchQuitSignals();
// The signal noted, or 0.
int QuitSignal();

}  // namespace tripfield
