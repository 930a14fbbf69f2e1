#pragma once

#include <array>
#include <cstdint>

#include "platform/key_codes.h"

namespace tripfield {

// The keys of the player's own settings: the same in the main menu, in a game and in its review.
enum class PlayerCommand { None, MusicQuieter, MusicLouder, SoundQuieter, SoundLouder, Clearing };

struct PlayerKey {
  std::int16_t key;
  std::int16_t shift;  // the exact shift state: Shift + F8 is not F8
  PlayerCommand command;
};

inline constexpr std::array PlayerKeys{
    PlayerKey{vk::Function(8), 0, PlayerCommand::MusicQuieter},
    PlayerKey{vk::Function(9), 0, PlayerCommand::MusicLouder},
    PlayerKey{vk::Function(8), ShiftBit, PlayerCommand::SoundQuieter},
    PlayerKey{vk::Function(9), ShiftBit, PlayerCommand::SoundLouder},
    PlayerKey{vk::Function(10), 0, PlayerCommand::Clearing},
};

constexpr PlayerCommand PlayerCommandOf(std::int16_t key, std::int16_t shift) {
  for (const PlayerKey& row : PlayerKeys) {
    if (row.key == key && row.shift == shift) return row.command;
  }
  return PlayerCommand::None;
}

}  // namespace tripfield
