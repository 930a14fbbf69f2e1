#pragma once

#include <array>

#include "platform/key_codes.h"
#include "platform/key_table.h"

namespace tripfield {

// The keys of the player's own settings: the same in the main menu, in a game and in its review.
enum class PlayerCommand { None, MusicQuieter, MusicLouder, SoundQuieter, SoundLouder, Clearing };

// Each with its exact shift state: Shift + F8 is not F8.
inline constexpr auto PlayerKeys = std::to_array<KeyRow<PlayerCommand>>({
    {vk::Function(8), PlayerCommand::MusicQuieter, 0},
    {vk::Function(9), PlayerCommand::MusicLouder, 0},
    {vk::Function(8), PlayerCommand::SoundQuieter, ShiftBit},
    {vk::Function(9), PlayerCommand::SoundLouder, ShiftBit},
    {vk::Function(10), PlayerCommand::Clearing, 0},
});

}  // namespace tripfield
