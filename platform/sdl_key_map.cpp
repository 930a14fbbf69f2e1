#include "platform/sdl_key_map.h"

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
    SymRow{SDLK_a, SDLK_z, 65},
    SymRow{SDLK_0, SDLK_9, 48},
    SymRow{SDLK_F1, SDLK_F12, 112},
    SymRow{SDLK_F13, SDLK_F24, 124},
    SymRow{SDLK_BACKSPACE, SDLK_BACKSPACE, 8},
    SymRow{SDLK_TAB, SDLK_TAB, 9},
    SymRow{SDLK_CLEAR, SDLK_CLEAR, 12},
    SymRow{SDLK_RETURN, SDLK_RETURN, 13},
    SymRow{SDLK_RETURN2, SDLK_RETURN2, 13},
    SymRow{SDLK_LSHIFT, SDLK_LSHIFT, 16, ShiftBit},
    SymRow{SDLK_RSHIFT, SDLK_RSHIFT, 16, ShiftBit},
    SymRow{SDLK_LCTRL, SDLK_LCTRL, 17, CtrlBit},
    SymRow{SDLK_RCTRL, SDLK_RCTRL, 17, CtrlBit},
    SymRow{SDLK_LALT, SDLK_LALT, 18, AltBit},
    SymRow{SDLK_RALT, SDLK_RALT, 18, AltBit},
    // AltGr on layouts that report it as its own key: Windows gives it as Alt too.
    SymRow{SDLK_MODE, SDLK_MODE, 18, AltBit},
    SymRow{SDLK_PAUSE, SDLK_PAUSE, 19},
    SymRow{SDLK_CAPSLOCK, SDLK_CAPSLOCK, 20},
    SymRow{SDLK_ESCAPE, SDLK_ESCAPE, 27},
    SymRow{SDLK_SPACE, SDLK_SPACE, 32},
    SymRow{SDLK_PAGEUP, SDLK_PAGEUP, 33},
    SymRow{SDLK_PAGEDOWN, SDLK_PAGEDOWN, 34},
    SymRow{SDLK_END, SDLK_END, 35},
    SymRow{SDLK_HOME, SDLK_HOME, 36},
    SymRow{SDLK_LEFT, SDLK_LEFT, 37},
    SymRow{SDLK_UP, SDLK_UP, 38},
    SymRow{SDLK_RIGHT, SDLK_RIGHT, 39},
    SymRow{SDLK_DOWN, SDLK_DOWN, 40},
    SymRow{SDLK_SELECT, SDLK_SELECT, 41},
    SymRow{SDLK_PRINTSCREEN, SDLK_PRINTSCREEN, 44},
    SymRow{SDLK_INSERT, SDLK_INSERT, 45},
    SymRow{SDLK_DELETE, SDLK_DELETE, 46},
    SymRow{SDLK_HELP, SDLK_HELP, 47},
    SymRow{SDLK_LGUI, SDLK_LGUI, 91},
    SymRow{SDLK_RGUI, SDLK_RGUI, 92},
    SymRow{SDLK_APPLICATION, SDLK_APPLICATION, 93},
    SymRow{SDLK_MENU, SDLK_MENU, 93},
    SymRow{SDLK_SLEEP, SDLK_SLEEP, 95},
    SymRow{SDLK_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 144},
    SymRow{SDLK_SCROLLLOCK, SDLK_SCROLLLOCK, 145},
    SymRow{SDLK_MUTE, SDLK_MUTE, 173},
    SymRow{SDLK_AUDIOMUTE, SDLK_AUDIOMUTE, 173},
    SymRow{SDLK_VOLUMEDOWN, SDLK_VOLUMEDOWN, 174},
    SymRow{SDLK_VOLUMEUP, SDLK_VOLUMEUP, 175},
    SymRow{SDLK_AUDIONEXT, SDLK_AUDIONEXT, 176},
    SymRow{SDLK_AUDIOPREV, SDLK_AUDIOPREV, 177},
    SymRow{SDLK_AUDIOSTOP, SDLK_AUDIOSTOP, 178},
    SymRow{SDLK_AUDIOPLAY, SDLK_AUDIOPLAY, 179},
    // Punctuation: the US layout's Windows "OEM" codes.
    SymRow{SDLK_SEMICOLON, SDLK_SEMICOLON, 186},
    SymRow{SDLK_EQUALS, SDLK_EQUALS, 187},
    SymRow{SDLK_COMMA, SDLK_COMMA, 188},
    SymRow{SDLK_MINUS, SDLK_MINUS, 189},
    SymRow{SDLK_PERIOD, SDLK_PERIOD, 190},
    SymRow{SDLK_SLASH, SDLK_SLASH, 191},
    SymRow{SDLK_BACKQUOTE, SDLK_BACKQUOTE, 192},
    SymRow{SDLK_LEFTBRACKET, SDLK_LEFTBRACKET, 219},
    SymRow{SDLK_BACKSLASH, SDLK_BACKSLASH, 220},
    SymRow{SDLK_RIGHTBRACKET, SDLK_RIGHTBRACKET, 221},
    SymRow{SDLK_QUOTE, SDLK_QUOTE, 222},
    // The extra key beside the left Shift on European keyboards.
    SymRow{SDLK_LESS, SDLK_LESS, 226},
};

// A keypad key: Windows gives the first code with Num Lock on, the second with it off.
struct KeypadRow {
  SDL_Scancode scancode;
  SDL_Keycode sym;
  std::int16_t numLockOn;
  std::int16_t numLockOff;
};

constexpr std::array kKeypadRows{
    KeypadRow{SDL_SCANCODE_KP_0, SDLK_KP_0, 96, 45},
    KeypadRow{SDL_SCANCODE_KP_1, SDLK_KP_1, 97, 35},
    KeypadRow{SDL_SCANCODE_KP_2, SDLK_KP_2, 98, 40},
    KeypadRow{SDL_SCANCODE_KP_3, SDLK_KP_3, 99, 34},
    KeypadRow{SDL_SCANCODE_KP_4, SDLK_KP_4, 100, 37},
    KeypadRow{SDL_SCANCODE_KP_5, SDLK_KP_5, 101, 12},
    KeypadRow{SDL_SCANCODE_KP_6, SDLK_KP_6, 102, 39},
    KeypadRow{SDL_SCANCODE_KP_7, SDLK_KP_7, 103, 36},
    KeypadRow{SDL_SCANCODE_KP_8, SDLK_KP_8, 104, 38},
    KeypadRow{SDL_SCANCODE_KP_9, SDLK_KP_9, 105, 33},
    KeypadRow{SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 110, 46},
    KeypadRow{SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13, 13},
    KeypadRow{SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 106, 106},
    KeypadRow{SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 107, 107},
    KeypadRow{SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 109, 109},
    KeypadRow{SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 111, 111},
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
    ScancodeRow{SDL_SCANCODE_1, SDL_SCANCODE_9, 49},
    ScancodeRow{SDL_SCANCODE_0, SDL_SCANCODE_0, 48},
};

// For keysyms that kSymRows does not know (Cyrillic letters, accented letters): Windows then
// gives the code of the US key at that position.
constexpr std::array kPositionFallback{
    ScancodeRow{SDL_SCANCODE_A, SDL_SCANCODE_Z, 65},
    ScancodeRow{SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
    ScancodeRow{SDL_SCANCODE_EQUALS, SDL_SCANCODE_EQUALS, 187},
    ScancodeRow{SDL_SCANCODE_COMMA, SDL_SCANCODE_COMMA, 188},
    ScancodeRow{SDL_SCANCODE_MINUS, SDL_SCANCODE_MINUS, 189},
    ScancodeRow{SDL_SCANCODE_PERIOD, SDL_SCANCODE_PERIOD, 190},
    ScancodeRow{SDL_SCANCODE_SLASH, SDL_SCANCODE_SLASH, 191},
    ScancodeRow{SDL_SCANCODE_GRAVE, SDL_SCANCODE_GRAVE, 192},
    ScancodeRow{SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
    ScancodeRow{SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220},
    ScancodeRow{SDL_SCANCODE_NONUSHASH, SDL_SCANCODE_NONUSHASH, 220},
    ScancodeRow{SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221},
    ScancodeRow{SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_APOSTROPHE, 222},
    ScancodeRow{SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_NONUSBACKSLASH, 226},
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
