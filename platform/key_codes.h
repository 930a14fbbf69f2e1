#pragma once

#include <cstdint>

namespace tripfield {

// Windows virtual-key codes the game uses.
namespace vk {
inline constexpr std::int16_t Enter = 13;
inline constexpr std::int16_t Shift = 16;
inline constexpr std::int16_t Ctrl = 17;
inline constexpr std::int16_t Alt = 18;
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
inline constexpr std::int16_t Digit0 = 48;
inline constexpr std::int16_t A = 65;
inline constexpr std::int16_t Numpad0 = 96;
inline constexpr std::int16_t F1 = 112;
inline constexpr std::int16_t Comma = 188;

constexpr std::int16_t Letter(char upper) {
  return static_cast<std::int16_t>(upper);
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
