#pragma once

#include <array>
#include <cstdint>

#include "platform/key_codes.h"

namespace tripfield {

// What a key does in the main menu besides stepping through its list (speech/list_keys.h);
// any other key there plays the error sound.
enum class MenuCommand { None, SpeakRecords };

struct MenuKey {
  std::int16_t key;
  MenuCommand command;
};

inline constexpr std::array MenuKeys{
    MenuKey{vk::Letter('R'), MenuCommand::SpeakRecords},
};

constexpr MenuCommand MenuCommandOf(std::int16_t key) {
  for (const MenuKey& row : MenuKeys) {
    if (row.key == key) return row.command;
  }
  return MenuCommand::None;
}

}  // namespace tripfield
