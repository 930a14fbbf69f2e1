#pragma once

#include <array>

#include "platform/key_codes.h"
#include "platform/key_table.h"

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

inline constexpr auto MenuKeys = std::to_array<KeyRow<MenuCommand>>({
    {vk::Function(6), MenuCommand::SpeechSlower},
    {vk::Function(7), MenuCommand::SpeechFaster},
    {vk::Slash, MenuCommand::Help},
    {vk::Letter('G'), MenuCommand::SwitchNoGuessBoards},
    {vk::Letter('R'), MenuCommand::SpeakRecords},
});

}  // namespace tripfield
