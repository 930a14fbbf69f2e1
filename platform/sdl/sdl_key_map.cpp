#include "platform/sdl/sdl_key_map.h"

#include <array>
#include <cstddef>

#include "platform/key_codes.h"

namespace tripfield {

namespace {

// A run of keysyms that maps onto a run of virtual-key codes. `own` is the shift bit a
// modifier key adds for itself: its key-down must carry it even when the back end reports the
// modifier state from before the press.
struct SymRow {
  SDL_Keycode first;
  SDL_Keycode last;
  std::int16_t code;
  std::int16_t own = 0;
};

constexpr std::array kSymRows{
    SymRow{SDLK_a, SDLK_z, vk::A},
    SymRow{SDLK_0, SDLK_9, vk::Digit0},
    SymRow{SDLK_F1, SDLK_F12, vk::F1},
    SymRow{SDLK_F13, SDLK_F24, vk::Function(13)},
    SymRow{SDLK_BACKSPACE, SDLK_BACKSPACE, vk::Backspace},
    SymRow{SDLK_TAB, SDLK_TAB, vk::Tab},
    SymRow{SDLK_CLEAR, SDLK_CLEAR, vk::Clear},
    SymRow{SDLK_RETURN, SDLK_RETURN, vk::Enter},
    SymRow{SDLK_RETURN2, SDLK_RETURN2, vk::Enter},
    SymRow{SDLK_LSHIFT, SDLK_LSHIFT, vk::Shift, ShiftBit},
    SymRow{SDLK_RSHIFT, SDLK_RSHIFT, vk::Shift, ShiftBit},
    SymRow{SDLK_LCTRL, SDLK_LCTRL, vk::Ctrl, CtrlBit},
    SymRow{SDLK_RCTRL, SDLK_RCTRL, vk::Ctrl, CtrlBit},
    SymRow{SDLK_LALT, SDLK_LALT, vk::Alt, AltBit},
    SymRow{SDLK_RALT, SDLK_RALT, vk::Alt, AltBit},
    // AltGr on layouts that report it as its own key: Windows gives it as Alt too.
    SymRow{SDLK_MODE, SDLK_MODE, vk::Alt, AltBit},
    SymRow{SDLK_PAUSE, SDLK_PAUSE, vk::Pause},
    SymRow{SDLK_CAPSLOCK, SDLK_CAPSLOCK, vk::CapsLock},
    SymRow{SDLK_ESCAPE, SDLK_ESCAPE, vk::Escape},
    SymRow{SDLK_SPACE, SDLK_SPACE, vk::Space},
    SymRow{SDLK_PAGEUP, SDLK_PAGEUP, vk::PageUp},
    SymRow{SDLK_PAGEDOWN, SDLK_PAGEDOWN, vk::PageDown},
    SymRow{SDLK_END, SDLK_END, vk::End},
    SymRow{SDLK_HOME, SDLK_HOME, vk::Home},
    SymRow{SDLK_LEFT, SDLK_LEFT, vk::Left},
    SymRow{SDLK_UP, SDLK_UP, vk::Up},
    SymRow{SDLK_RIGHT, SDLK_RIGHT, vk::Right},
    SymRow{SDLK_DOWN, SDLK_DOWN, vk::Down},
    SymRow{SDLK_SELECT, SDLK_SELECT, vk::Select},
    SymRow{SDLK_PRINTSCREEN, SDLK_PRINTSCREEN, vk::PrintScreen},
    SymRow{SDLK_INSERT, SDLK_INSERT, vk::Insert},
    SymRow{SDLK_DELETE, SDLK_DELETE, vk::Delete},
    SymRow{SDLK_HELP, SDLK_HELP, vk::Help},
    SymRow{SDLK_LGUI, SDLK_LGUI, vk::LeftWindows},
    SymRow{SDLK_RGUI, SDLK_RGUI, vk::RightWindows},
    SymRow{SDLK_APPLICATION, SDLK_APPLICATION, vk::Apps},
    SymRow{SDLK_MENU, SDLK_MENU, vk::Apps},
    SymRow{SDLK_SLEEP, SDLK_SLEEP, vk::Sleep},
    SymRow{SDLK_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, vk::NumLock},
    SymRow{SDLK_SCROLLLOCK, SDLK_SCROLLLOCK, vk::ScrollLock},
    SymRow{SDLK_MUTE, SDLK_MUTE, vk::VolumeMute},
    SymRow{SDLK_AUDIOMUTE, SDLK_AUDIOMUTE, vk::VolumeMute},
    SymRow{SDLK_VOLUMEDOWN, SDLK_VOLUMEDOWN, vk::VolumeDown},
    SymRow{SDLK_VOLUMEUP, SDLK_VOLUMEUP, vk::VolumeUp},
    SymRow{SDLK_AUDIONEXT, SDLK_AUDIONEXT, vk::MediaNext},
    SymRow{SDLK_AUDIOPREV, SDLK_AUDIOPREV, vk::MediaPrevious},
    SymRow{SDLK_AUDIOSTOP, SDLK_AUDIOSTOP, vk::MediaStop},
    SymRow{SDLK_AUDIOPLAY, SDLK_AUDIOPLAY, vk::MediaPlayPause},
    // Punctuation: the US layout's Windows "OEM" codes.
    SymRow{SDLK_SEMICOLON, SDLK_SEMICOLON, vk::Semicolon},
    SymRow{SDLK_EQUALS, SDLK_EQUALS, vk::Equals},
    SymRow{SDLK_COMMA, SDLK_COMMA, vk::Comma},
    SymRow{SDLK_MINUS, SDLK_MINUS, vk::Minus},
    SymRow{SDLK_PERIOD, SDLK_PERIOD, vk::Period},
    SymRow{SDLK_SLASH, SDLK_SLASH, vk::Slash},
    SymRow{SDLK_BACKQUOTE, SDLK_BACKQUOTE, vk::Backquote},
    SymRow{SDLK_LEFTBRACKET, SDLK_LEFTBRACKET, vk::LeftBracket},
    SymRow{SDLK_BACKSLASH, SDLK_BACKSLASH, vk::Backslash},
    SymRow{SDLK_RIGHTBRACKET, SDLK_RIGHTBRACKET, vk::RightBracket},
    SymRow{SDLK_QUOTE, SDLK_QUOTE, vk::Quote},
    // The extra key beside the left Shift on European keyboards.
    SymRow{SDLK_LESS, SDLK_LESS, vk::Oem102},
};

// A keypad key: Windows gives the first code with Num Lock on, the second with it off.
struct KeypadRow {
  SDL_Scancode scancode;
  SDL_Keycode sym;
  std::int16_t numLockOn;
  std::int16_t numLockOff;
};

constexpr std::array kKeypadRows{
    KeypadRow{SDL_SCANCODE_KP_0, SDLK_KP_0, vk::Numpad(0), vk::Insert},
    KeypadRow{SDL_SCANCODE_KP_1, SDLK_KP_1, vk::Numpad(1), vk::End},
    KeypadRow{SDL_SCANCODE_KP_2, SDLK_KP_2, vk::Numpad(2), vk::Down},
    KeypadRow{SDL_SCANCODE_KP_3, SDLK_KP_3, vk::Numpad(3), vk::PageDown},
    KeypadRow{SDL_SCANCODE_KP_4, SDLK_KP_4, vk::Numpad(4), vk::Left},
    KeypadRow{SDL_SCANCODE_KP_5, SDLK_KP_5, vk::Numpad(5), vk::Clear},
    KeypadRow{SDL_SCANCODE_KP_6, SDLK_KP_6, vk::Numpad(6), vk::Right},
    KeypadRow{SDL_SCANCODE_KP_7, SDLK_KP_7, vk::Numpad(7), vk::Home},
    KeypadRow{SDL_SCANCODE_KP_8, SDLK_KP_8, vk::Numpad(8), vk::Up},
    KeypadRow{SDL_SCANCODE_KP_9, SDLK_KP_9, vk::Numpad(9), vk::PageUp},
    KeypadRow{SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, vk::Decimal, vk::Delete},
    KeypadRow{SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, vk::Enter, vk::Enter},
    KeypadRow{SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, vk::Multiply, vk::Multiply},
    KeypadRow{SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, vk::Add, vk::Add},
    KeypadRow{SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, vk::Subtract, vk::Subtract},
    KeypadRow{SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, vk::Divide, vk::Divide},
};

// A run of key positions that maps onto a run of virtual-key codes.
struct ScancodeRow {
  SDL_Scancode first;
  SDL_Scancode last;
  std::int16_t code;
};

// Windows names the number row by position: on a French layout the unshifted "1" key types
// "&" and is still code 49.
constexpr std::array kNumberRow{
    ScancodeRow{SDL_SCANCODE_1, SDL_SCANCODE_9, vk::Digit(1)},
    ScancodeRow{SDL_SCANCODE_0, SDL_SCANCODE_0, vk::Digit0},
};

// For keysyms that kSymRows does not know (Cyrillic letters, accented letters): Windows then
// gives the code of the US key at that position.
constexpr std::array kPositionFallback{
    ScancodeRow{SDL_SCANCODE_A, SDL_SCANCODE_Z, vk::A},
    ScancodeRow{SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_SEMICOLON, vk::Semicolon},
    ScancodeRow{SDL_SCANCODE_EQUALS, SDL_SCANCODE_EQUALS, vk::Equals},
    ScancodeRow{SDL_SCANCODE_COMMA, SDL_SCANCODE_COMMA, vk::Comma},
    ScancodeRow{SDL_SCANCODE_MINUS, SDL_SCANCODE_MINUS, vk::Minus},
    ScancodeRow{SDL_SCANCODE_PERIOD, SDL_SCANCODE_PERIOD, vk::Period},
    ScancodeRow{SDL_SCANCODE_SLASH, SDL_SCANCODE_SLASH, vk::Slash},
    ScancodeRow{SDL_SCANCODE_GRAVE, SDL_SCANCODE_GRAVE, vk::Backquote},
    ScancodeRow{SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, vk::LeftBracket},
    ScancodeRow{SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_BACKSLASH, vk::Backslash},
    ScancodeRow{SDL_SCANCODE_NONUSHASH, SDL_SCANCODE_NONUSHASH, vk::Backslash},
    ScancodeRow{SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, vk::RightBracket},
    ScancodeRow{SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_APOSTROPHE, vk::Quote},
    ScancodeRow{SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_NONUSBACKSLASH, vk::Oem102},
};

std::int16_t ShiftFromMod(Uint16 mod) {
  int shift = 0;
  if ((mod & KMOD_SHIFT) != 0) shift |= ShiftBit;
  if ((mod & KMOD_CTRL) != 0) shift |= CtrlBit;
  if ((mod & KMOD_ALT) != 0) shift |= AltBit;
  return static_cast<std::int16_t>(shift);
}

const KeypadRow* FindKeypadRow(SDL_Keycode sym, SDL_Scancode scancode) {
  for (const KeypadRow& row : kKeypadRows) {
    if (row.scancode == scancode) return &row;
  }
  // A keypad keysym without its scancode (an event made by a program) still counts.
  for (const KeypadRow& row : kKeypadRows) {
    if (row.sym == sym) return &row;
  }
  return nullptr;
}

template <std::size_t N>
std::optional<std::int16_t> FindByScancode(const std::array<ScancodeRow, N>& rows,
                                           SDL_Scancode scancode) {
  for (const ScancodeRow& row : rows) {
    if (scancode >= row.first && scancode <= row.last) {
      return static_cast<std::int16_t>(row.code + (scancode - row.first));
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<VirtualKey> MapSdlKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  std::int16_t shift = ShiftFromMod(mod);
  if (const KeypadRow* row = FindKeypadRow(sym, scancode)) {
    bool numLock = (mod & KMOD_NUM) != 0;
    return VirtualKey{numLock ? row->numLockOn : row->numLockOff, shift};
  }
  if (auto code = FindByScancode(kNumberRow, scancode)) return VirtualKey{*code, shift};
  for (const SymRow& row : kSymRows) {
    if (sym >= row.first && sym <= row.last) {
      auto code = static_cast<std::int16_t>(row.code + (sym - row.first));
      return VirtualKey{code, static_cast<std::int16_t>(shift | row.own)};
    }
  }
  if (auto code = FindByScancode(kPositionFallback, scancode)) return VirtualKey{*code, shift};
  return std::nullopt;
}

std::optional<VirtualKey> MapSdlKeyEvent(const SDL_KeyboardEvent& key) {
  if (key.type != SDL_KEYDOWN) return std::nullopt;
  return MapSdlKey(key.keysym.sym, key.keysym.scancode, key.keysym.mod);
}

}  // namespace tripfield
