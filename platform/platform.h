#pragma once

#include <cstdint>
#include <string>

namespace tripfield {

enum class MessageIcon { None, Exclamation, Information, Critical };

// The three events of the game's window. A key-down arrives only inside PumpEvents; the
// unload arrives inside PumpEvents (the close box) or from UnloadWindow.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void OnLoad() = 0;
  // keyCode is a Windows virtual-key code; shift holds 1 Shift, 2 Ctrl, 4 Alt.
  virtual void OnKeyDown(std::int16_t keyCode, std::int16_t shift) = 0;
  virtual void OnUnload() = 0;
};

// Everything the game and the sound engine need from the operating system.
class Platform {
 public:
  virtual ~Platform() = default;

  // Creates the window and shows it; its load event runs before this returns.
  virtual void ShowWindow(const std::string& caption, int clientWidth, int clientHeight,
                          WindowEvents& events) = 0;
  // Runs every window event that is pending, once (the event pump).
  virtual void PumpEvents() = 0;
  // Blocks until a window event is pending or `seconds` have passed. Runs no event, so a loop
  // can call it before its pump to sleep instead of spinning.
  virtual void WaitForEvent(double seconds) = 0;
  // Blocks until a window event is pending: the wait of a loop that has nothing to do until
  // the player presses a key.
  virtual void WaitForInput() { WaitForEvent(1.0); }
  // Unloads the window: its unload event runs, once for the whole run.
  virtual void UnloadWindow() = 0;

  // Local time in seconds since midnight.
  virtual float Timer() = 0;
  // Sleeps for `seconds` of the clock above; runs no event.
  virtual void Sleep(double seconds) = 0;

  virtual void Randomize(float seed) = 0;
  // Uniform in [0, 1).
  virtual float Rnd() = 0;

  // Modal; returns when the player has closed the box with its OK button.
  virtual void MessageBox(const std::string& text, const std::string& caption,
                          MessageIcon icon) = 0;

  // Folder of the running executable, with the platform's separator at its end.
  virtual std::string ExecutableFolder() = 0;
  // This user's own folder for the game's files when the program's folder cannot take them,
  // ending in the separator; empty when the user has none.
  virtual std::string UserDataFolder() { return ""; }
};

}  // namespace tripfield
