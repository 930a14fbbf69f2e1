/*
 * Checks how a key reported by SDL becomes a Windows virtual-key code with a shift state, the sum
 * of 1 for Shift, 2 for Ctrl and 4 for Alt. Tables of cases hand keysym, scancode and modifiers
 * straight to MapSdlKey; the last test wraps them in keyboard events for MapSdlKeyEvent, which
 * also looks at whether the key went down or up. Both answer with an optional that is empty when
 * there is no key to report. Together the cases fix which input decides: the keysym for Latin
 * letters, the position for the number row and the keypad.
 */
#include "platform/sdl/sdl_key_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace tripfield {

// GoogleTest finds this printer through the namespace of its argument, so it must stay outside the
// unnamed namespace below. Without it a failed comparison would show the key as raw bytes.
void PrintTo(const VirtualKey& key, std::ostream* out) {
  *out << "{" << key.keyCode << ", shift " << key.shift << "}";
}

namespace {

// One row: what SDL reports and the key it must become. An empty expected value means that no code
// may come out.
struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  SDL_Scancode scancode;
  Uint16 mod;
  std::optional<VirtualKey> expected;
};

void ExpectMapped(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    // Names the row in a failure, as the line number is the same for the whole table.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MapSdlKey(c.sym, c.scancode, c.mod), c.expected);
  }
}

// The casts are needed because braces refuse to narrow an int to 16 bits.
VirtualKey Key(int code, int shift = 0) {
  return VirtualKey{static_cast<std::int16_t>(code), static_cast<std::int16_t>(shift)};
}

// C++ does not turn an int back into an enum by itself, so the sum needs a cast.
SDL_Scancode ScancodeAfter(SDL_Scancode first, int offset) {
  return static_cast<SDL_Scancode>(static_cast<int>(first) + offset);
}

TEST(SdlKeyMap, LettersDigitsAndFunctionKeysMapOntoTheirRuns) {
  for (int i = 0; i < 26; ++i) {
    SCOPED_TRACE(static_cast<char>('a' + i));
    // Letters run in step in all three numberings: i = 25 is Z, with the code 65 + 25 = 90.
    EXPECT_EQ(MapSdlKey(SDLK_a + i, ScancodeAfter(SDL_SCANCODE_A, i), 0), Key(65 + i));
  }
  // SDL numbers the row 1..9 then 0; Windows 0..9.
  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE(i);
    // The keysyms are counted from 0 but the scancodes from 1, hence i - 1: for i = 9 both name
    // the 9 key, and the code is 48 + 9 = 57.
    EXPECT_EQ(MapSdlKey(SDLK_0 + i, ScancodeAfter(SDL_SCANCODE_1, i - 1), 0), Key(48 + i));
  }
  // The scancode of 0 comes after that of 9, so it cannot be part of the loop.
  EXPECT_EQ(MapSdlKey(SDLK_0, SDL_SCANCODE_0, 0), Key(48));
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(MapSdlKey(SDLK_F1 + i, ScancodeAfter(SDL_SCANCODE_F1, i), 0), Key(112 + i));
    // In SDL F13 starts a new run away from F12, while the Windows codes go straight on: F12 is
    // 123, F13 is 124 and F24 is 135.
    EXPECT_EQ(MapSdlKey(SDLK_F13 + i, ScancodeAfter(SDL_SCANCODE_F13, i), 0), Key(124 + i));
  }
}

TEST(SdlKeyMap, NamedKeysGiveTheirWindowsCodes) {
  // Several SDL keys may share one code, so the mapping cannot be turned round: both Enter keys
  // give 13, Application and Menu give 93, and the two Mute keys give 173. With no modifier passed
  // in, the shift state must be 0 in each row.
  ExpectMapped({
      {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, Key(8)},
      {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 0, Key(9)},
      {"Clear", SDLK_CLEAR, SDL_SCANCODE_CLEAR, 0, Key(12)},
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, Key(13)},
      {"Enter 2", SDLK_RETURN2, SDL_SCANCODE_RETURN2, 0, Key(13)},
      {"Pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0, Key(19)},
      {"Caps Lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0, Key(20)},
      {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, Key(27)},
      {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, 0, Key(32)},
      {"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, Key(33)},
      {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, Key(34)},
      {"End", SDLK_END, SDL_SCANCODE_END, 0, Key(35)},
      {"Home", SDLK_HOME, SDL_SCANCODE_HOME, 0, Key(36)},
      {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, 0, Key(37)},
      {"Up", SDLK_UP, SDL_SCANCODE_UP, 0, Key(38)},
      {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, Key(39)},
      {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, 0, Key(40)},
      {"Select", SDLK_SELECT, SDL_SCANCODE_SELECT, 0, Key(41)},
      {"Print Screen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0, Key(44)},
      {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, 0, Key(45)},
      {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, Key(46)},
      {"Help", SDLK_HELP, SDL_SCANCODE_HELP, 0, Key(47)},
      {"left Windows", SDLK_LGUI, SDL_SCANCODE_LGUI, 0, Key(91)},
      {"right Windows", SDLK_RGUI, SDL_SCANCODE_RGUI, 0, Key(92)},
      {"Application", SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0, Key(93)},
      {"Menu", SDLK_MENU, SDL_SCANCODE_MENU, 0, Key(93)},
      {"Sleep", SDLK_SLEEP, SDL_SCANCODE_SLEEP, 0, Key(95)},
      {"Num Lock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 0, Key(144)},
      {"Scroll Lock", SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 0, Key(145)},
      {"Mute", SDLK_MUTE, SDL_SCANCODE_MUTE, 0, Key(173)},
      {"media Mute", SDLK_AUDIOMUTE, SDL_SCANCODE_AUDIOMUTE, 0, Key(173)},
      {"Volume Down", SDLK_VOLUMEDOWN, SDL_SCANCODE_VOLUMEDOWN, 0, Key(174)},
      {"Volume Up", SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0, Key(175)},
      {"Next Track", SDLK_AUDIONEXT, SDL_SCANCODE_AUDIONEXT, 0, Key(176)},
      {"Previous Track", SDLK_AUDIOPREV, SDL_SCANCODE_AUDIOPREV, 0, Key(177)},
      {"Stop", SDLK_AUDIOSTOP, SDL_SCANCODE_AUDIOSTOP, 0, Key(178)},
      {"Play", SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0, Key(179)},
      {"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, Key(186)},
      {"equals", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, Key(187)},
      {"comma", SDLK_COMMA, SDL_SCANCODE_COMMA, 0, Key(188)},
      {"minus", SDLK_MINUS, SDL_SCANCODE_MINUS, 0, Key(189)},
      {"period", SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0, Key(190)},
      {"slash", SDLK_SLASH, SDL_SCANCODE_SLASH, 0, Key(191)},
      {"backquote", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0, Key(192)},
      {"left bracket", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0, Key(219)},
      {"backslash", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0, Key(220)},
      {"right bracket", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0, Key(221)},
      {"quote", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, Key(222)},
      {"less-than", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, 0, Key(226)},
  });
}

TEST(SdlKeyMap, KeypadGivesDigitsWithNumLockAndNavigationWithout) {
  // One keypad key with its code in either Num Lock state. The codes without Num Lock are those of
  // the navigation keys, so 8 becomes Up (38) and the middle key 5 becomes Clear (12). Enter and
  // the four operators keep one code in both states, and Enter's 13 is the same as the main
  // Enter's.
  struct KeypadCase {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    int numLockOn;
    int numLockOff;
  };
  const KeypadCase cases[] = {
      {"0", SDLK_KP_0, SDL_SCANCODE_KP_0, 96, 45},
      {"1", SDLK_KP_1, SDL_SCANCODE_KP_1, 97, 35},
      {"2", SDLK_KP_2, SDL_SCANCODE_KP_2, 98, 40},
      {"3", SDLK_KP_3, SDL_SCANCODE_KP_3, 99, 34},
      {"4", SDLK_KP_4, SDL_SCANCODE_KP_4, 100, 37},
      {"5", SDLK_KP_5, SDL_SCANCODE_KP_5, 101, 12},
      {"6", SDLK_KP_6, SDL_SCANCODE_KP_6, 102, 39},
      {"7", SDLK_KP_7, SDL_SCANCODE_KP_7, 103, 36},
      {"8", SDLK_KP_8, SDL_SCANCODE_KP_8, 104, 38},
      {"9", SDLK_KP_9, SDL_SCANCODE_KP_9, 105, 33},
      {"period", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 110, 46},
      {"Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13, 13},
      {"multiply", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106, 106},
      {"plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107, 107},
      {"minus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109, 109},
      {"divide", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111, 111},
  };
  for (const KeypadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Num Lock picks the code but must not show in the shift state, which Key() leaves at 0.
    EXPECT_EQ(MapSdlKey(c.sym, c.scancode, KMOD_NUM), Key(c.numLockOn));
    EXPECT_EQ(MapSdlKey(c.sym, c.scancode, KMOD_NONE), Key(c.numLockOff));
    // Events made by a program may carry only the keysym.
    EXPECT_EQ(MapSdlKey(c.sym, SDL_SCANCODE_UNKNOWN, KMOD_NUM), Key(c.numLockOn));
  }
  // The position decides, whatever keysym a layout reports for the keypad key.
  ExpectMapped({
      {"keypad 8 reported as Up, Num Lock on", SDLK_UP, SDL_SCANCODE_KP_8, KMOD_NUM, Key(104)},
      {"keypad 7 reported as Home, Num Lock off", SDLK_HOME, SDL_SCANCODE_KP_7, 0, Key(36)},
      {"keypad 2 with Ctrl", SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NUM | KMOD_LCTRL, Key(98, 2)},
  });
}

TEST(SdlKeyMap, ShiftStateComesFromTheModifiers) {
  // Left and right modifiers count the same, and each kind adds its own bit: Ctrl with Shift is 2
  // + 1 = 3, all three together are 7. The last row sets everything that must not count, so a
  // mapping that copied SDL's modifier bits unfiltered would fail there.
  ExpectMapped({
      {"none", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, Key(65)},
      {"left Shift", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, Key(65, 1)},
      {"right Shift", SDLK_a, SDL_SCANCODE_A, KMOD_RSHIFT, Key(65, 1)},
      {"left Ctrl", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, Key(37, 2)},
      {"right Ctrl", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_RCTRL, Key(37, 2)},
      {"Ctrl and Shift", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL | KMOD_LSHIFT, Key(37, 3)},
      {"left Alt", SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, Key(115, 4)},
      {"right Alt", SDLK_F4, SDL_SCANCODE_F4, KMOD_RALT, Key(115, 4)},
      {"all three", SDLK_a, SDL_SCANCODE_A, KMOD_RSHIFT | KMOD_RCTRL | KMOD_RALT, Key(65, 7)},
      {"locks, Windows keys and AltGr ignored", SDLK_a, SDL_SCANCODE_A,
       KMOD_CAPS | KMOD_NUM | KMOD_SCROLL | KMOD_GUI | KMOD_MODE, Key(65)},
  });
}

TEST(SdlKeyMap, ModifierKeysCarryTheirOwnBitOnTheirKeyDown) {
  // The key's own bit is joined to the bits already held, not added as a number: left Alt with its
  // modifier set stays 4 and does not become 8. Shift pressed while Ctrl is held gives 1 | 2 = 3,
  // Alt with Ctrl 4 | 2 = 6. The AltGr key counts as Alt when it goes down, although KMOD_MODE
  // held during another key adds nothing.
  ExpectMapped({
      // Alt alone must give 18 with 4 whether or not the back end has set the modifier yet.
      {"left Alt, modifier not yet set", SDLK_LALT, SDL_SCANCODE_LALT, 0, Key(18, 4)},
      {"left Alt, modifier set", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, Key(18, 4)},
      {"right Alt", SDLK_RALT, SDL_SCANCODE_RALT, 0, Key(18, 4)},
      {"AltGr", SDLK_MODE, SDL_SCANCODE_RALT, KMOD_MODE, Key(18, 4)},
      {"left Ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0, Key(17, 2)},
      {"right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, Key(17, 2)},
      {"left Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0, Key(16, 1)},
      {"right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, Key(16, 1)},
      {"Shift while Ctrl is held", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LCTRL, Key(16, 3)},
      {"Alt while Ctrl is held", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_RCTRL, Key(18, 6)},
  });
}

TEST(SdlKeyMap, LayoutsNameLettersByKeysymAndTheNumberRowByPosition) {
  // A letter follows what the layout types, so French "a" at the US Q position is 65, not 81. The
  // number row goes by position instead: "&" at the place of 1 is 49, and keysym 0xE9 at the place
  // of 2 is 50. Punctuation known by its keysym keeps its code wherever it sits, as the comma at
  // the US M position shows; "ß" (0xDF) is no such key and takes the 189 of the US minus.
  ExpectMapped({
      // French layout: the key at the US "Q" types "a", the unshifted "1" key types "&".
      {"French a", SDLK_a, SDL_SCANCODE_Q, 0, Key(65)},
      {"French 1", SDLK_AMPERSAND, SDL_SCANCODE_1, 0, Key(49)},
      {"French 2", 0xE9, SDL_SCANCODE_2, 0, Key(50)},
      {"French 0 with Shift", SDLK_0, SDL_SCANCODE_0, KMOD_LSHIFT, Key(48, 1)},
      {"French comma", SDLK_COMMA, SDL_SCANCODE_M, 0, Key(188)},
      // Keysyms of no Latin letter fall back on the position of the US key.
      {"Russian ef", 0x444, SDL_SCANCODE_A, 0, Key(65)},
      {"Russian ef with Ctrl", 0x444, SDL_SCANCODE_A, KMOD_LCTRL, Key(65, 2)},
      {"German o umlaut", 0xF6, SDL_SCANCODE_SEMICOLON, 0, Key(186)},
      {"UK hash", SDLK_HASH, SDL_SCANCODE_NONUSHASH, 0, Key(220)},
      {"German sharp s", 0xDF, SDL_SCANCODE_MINUS, 0, Key(189)},
  });
}

TEST(SdlKeyMap, KeysWithoutAWindowsCodeGiveNothing) {
  // A held modifier does not make a key out of nothing, hence Alt in the brightness row and Num
  // Lock in the keypad row. Keysym 0xE9 gave 50 with a number-row position; without a position
  // there is nothing to fall back on.
  ExpectMapped({
      {"unknown", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, std::nullopt},
      {"calculator", SDLK_CALCULATOR, SDL_SCANCODE_CALCULATOR, 0, std::nullopt},
      {"brightness", SDLK_BRIGHTNESSUP, SDL_SCANCODE_BRIGHTNESSUP, KMOD_LALT, std::nullopt},
      {"power", SDLK_POWER, SDL_SCANCODE_POWER, 0, std::nullopt},
      {"keypad equals", SDLK_KP_EQUALS, SDL_SCANCODE_KP_EQUALS, KMOD_NUM, std::nullopt},
      {"accented letter with no position", 0xE9, SDL_SCANCODE_UNKNOWN, 0, std::nullopt},
  });
}

// Builds the event as SDL would deliver it, with state agreeing with type, so the result does not
// depend on which of the two the mapping reads.
SDL_KeyboardEvent KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod,
                           Uint8 repeat) {
  // Zeroed first, so the fields not set below hold no stray values.
  SDL_KeyboardEvent key{};
  key.type = type;
  key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  key.repeat = repeat;
  key.keysym.sym = sym;
  key.keysym.scancode = scancode;
  key.keysym.mod = mod;
  return key;
}

TEST(SdlKeyMap, EventsGiveKeyDownsAutoRepeatsIncludedAndNoKeyUps) {
  EXPECT_EQ(MapSdlKeyEvent(KeyEvent(SDL_KEYDOWN, SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 0)), Key(40));
  // The repeat flag makes no difference: a held arrow key keeps giving 40, so it acts again and
  // again.
  EXPECT_EQ(MapSdlKeyEvent(KeyEvent(SDL_KEYDOWN, SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 1)), Key(40));
  // A held Alt repeats with its modifier set.
  EXPECT_EQ(MapSdlKeyEvent(KeyEvent(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, 1)),
            Key(18, 4));
  EXPECT_EQ(MapSdlKeyEvent(KeyEvent(SDL_KEYUP, SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 0)), std::nullopt);
  // A released Alt must stay silent too, although its key-down gives a code with no modifier set.
  EXPECT_EQ(MapSdlKeyEvent(KeyEvent(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT, 0, 0)), std::nullopt);
}

}  // namespace
}  // namespace tripfield
