#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tripfield {

// How fast the game's words are spoken: the player's choice, normal at start.
enum class SpeechRate { Normal, Fast, Fastest };

inline constexpr std::array<SpeechRate, 3> SpeechRates = {SpeechRate::Normal, SpeechRate::Fast,
                                                          SpeechRate::Fastest};

// Where the sound pack keeps the spoken recordings of a rate, beside the normal ones.
constexpr std::string_view SpeedFolder(SpeechRate rate) {
  constexpr std::array<std::string_view, 3> folders = {"", "fast/", "fastest/"};
  return folders[static_cast<std::size_t>(rate)];
}

// How much quicker than normal the pack speaks at a rate: flite's duration stretch of 0.75 at
// normal becomes 0.55 and 0.42.
constexpr double SpeedFactor(SpeechRate rate) {
  constexpr std::array<double, 3> factors = {1.0, 0.75 / 0.55, 0.75 / 0.42};
  return factors[static_cast<std::size_t>(rate)];
}

}  // namespace tripfield
