#pragma once

#include <array>
#include <cstdint>

#include "platform/key_codes.h"

namespace tripfield {

// The main menu's keys beyond those that step through it (speech/list_keys.h): switches that
// hold for the games to come.
enum class MenuCommand { None, SwitchNoGuessBoards };

struct MenuKey {
  std::int16_t key;
  MenuCommand command;
};

inline constexpr std::array MenuKeys{
    MenuKey{vk::Letter('G'), MenuCommand::SwitchNoGuessBoards},
};

constexpr MenuCommand MenuCommandOf(std::int16_t key) {
  for (const MenuKey& row : MenuKeys) {
    if (row.key == key) return row.command;
  }
  return MenuCommand::None;
}

}  // namespace tripfield
