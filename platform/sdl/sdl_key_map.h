#pragma once

#include <SDL_events.h>
#include <SDL_keycode.h>

#include <cstdint>
#include <optional>

namespace tripfield {

// A key-down as the game sees it: a Windows virtual-key code and the shift state
// (1 Shift, 2 Ctrl, 4 Alt).
struct VirtualKey {
  std::int16_t keyCode = 0;
  std::int16_t shift = 0;
  bool operator==(const VirtualKey&) const = default;
};

// Translates one SDL keysym; nothing for keys that have no virtual-key code here. As on
// Windows, the keypad and the number row are named by position (Num Lock decides between the
// keypad's digits and its navigation codes), letters and punctuation by the layout's keysym.
std::optional<VirtualKey> MapSdlKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod);

// A key event as the window delivers it: key-downs only, auto-repeats included.
std::optional<VirtualKey> MapSdlKeyEvent(const SDL_KeyboardEvent& key);

}  // namespace tripfield
