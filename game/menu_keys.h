#pragma once

#include <array>
#include <cstdint>

#include "platform/key_codes.h"

namespace tripfield {

// The main menu's keys beside those that step through it (speech/list_keys.h); any other key
// there plays the error sound.
enum class MenuCommand {
  None,
  SpeechSlower,
  SpeechFaster,
  Help,
  SwitchNoGuessBoards,
  SpeakRecords
};

struct MenuKey {
  std::int16_t key;
  MenuCommand command;
};

inline constexpr std::array MenuKeys{
    MenuKey{vk::Function(6), MenuCommand::SpeechSlower},
    MenuKey{vk::Function(7), MenuCommand::SpeechFaster},
    MenuKey{vk::Slash, MenuCommand::Help},
    MenuKey{vk::Letter('G'), MenuCommand::SwitchNoGuessBoards},
    MenuKey{vk::Letter('R'), MenuCommand::SpeakRecords},
};

constexpr MenuCommand MenuCommandOf(std::int16_t key) {
  for (const MenuKey& row : MenuKeys) {
    if (row.key == key) return row.command;
  }
  return MenuCommand::None;
}

}  // namespace tripfield
