#pragma once

#include <cstdint>

namespace tripfield {

// Windows virtual-key codes. The game acts on a few of them; the platform maps the others too,
// as Windows would deliver them, so that every such key reaches the game's loops.
namespace vk {
inline constexpr std::int16_t Backspace = 8;
inline constexpr std::int16_t Tab = 9;
inline constexpr std::int16_t Clear = 12;  // the keypad's 5 with Num Lock off
inline constexpr std::int16_t Enter = 13;
inline constexpr std::int16_t Shift = 16;
inline constexpr std::int16_t Ctrl = 17;
inline constexpr std::int16_t Alt = 18;
inline constexpr std::int16_t Pause = 19;
inline constexpr std::int16_t CapsLock = 20;
inline constexpr std::int16_t Escape = 27;
inline constexpr std::int16_t Space = 32;
inline constexpr std::int16_t PageUp = 33;
inline constexpr std::int16_t PageDown = 34;
inline constexpr std::int16_t End = 35;
inline constexpr std::int16_t Home = 36;
inline constexpr std::int16_t Left = 37;
inline constexpr std::int16_t Up = 38;
inline constexpr std::int16_t Right = 39;
inline constexpr std::int16_t Down = 40;
inline constexpr std::int16_t Select = 41;
inline constexpr std::int16_t PrintScreen = 44;
inline constexpr std::int16_t Insert = 45;
inline constexpr std::int16_t Delete = 46;
inline constexpr std::int16_t Help = 47;
inline constexpr std::int16_t Digit0 = 48;  // the number row, 0..9
inline constexpr std::int16_t A = 65;       // the letters, A..Z
inline constexpr std::int16_t LeftWindows = 91;
inline constexpr std::int16_t RightWindows = 92;
inline constexpr std::int16_t Apps = 93;
inline constexpr std::int16_t Sleep = 95;
inline constexpr std::int16_t Numpad0 = 96;  // the keypad's digits with Num Lock on, 0..9
inline constexpr std::int16_t Multiply = 106;
inline constexpr std::int16_t Add = 107;
inline constexpr std::int16_t Subtract = 109;
inline constexpr std::int16_t Decimal = 110;
inline constexpr std::int16_t Divide = 111;
inline constexpr std::int16_t F1 = 112;  // F1..F24
inline constexpr std::int16_t NumLock = 144;
inline constexpr std::int16_t ScrollLock = 145;
inline constexpr std::int16_t VolumeMute = 173;
inline constexpr std::int16_t VolumeDown = 174;
inline constexpr std::int16_t VolumeUp = 175;
inline constexpr std::int16_t MediaNext = 176;
inline constexpr std::int16_t MediaPrevious = 177;
inline constexpr std::int16_t MediaStop = 178;
inline constexpr std::int16_t MediaPlayPause = 179;
// Punctuation, named for the US layout's keys at those places.
inline constexpr std::int16_t Semicolon = 186;
inline constexpr std::int16_t Equals = 187;
inline constexpr std::int16_t Comma = 188;
inline constexpr std::int16_t Minus = 189;
inline constexpr std::int16_t Period = 190;
inline constexpr std::int16_t Slash = 191;
inline constexpr std::int16_t Backquote = 192;
inline constexpr std::int16_t LeftBracket = 219;
inline constexpr std::int16_t Backslash = 220;
inline constexpr std::int16_t RightBracket = 221;
inline constexpr std::int16_t Quote = 222;
inline constexpr std::int16_t Oem102 = 226;  // beside the left Shift on European keyboards

constexpr std::int16_t Letter(char upper) {
  return static_cast<std::int16_t>(upper);
}
constexpr std::int16_t Digit(int n) {
  return static_cast<std::int16_t>(Digit0 + n);
}
constexpr std::int16_t Numpad(int n) {
  return static_cast<std::int16_t>(Numpad0 + n);
}
constexpr std::int16_t Function(int n) {
  return static_cast<std::int16_t>(F1 + n - 1);
}
}  // namespace vk

// Shift state bits.
inline constexpr std::int16_t ShiftBit = 1;
inline constexpr std::int16_t CtrlBit = 2;
inline constexpr std::int16_t AltBit = 4;

}  // namespace tripfield
