#pragma once

#include <array>

#include "platform/key_codes.h"
#include "platform/key_table.h"

namespace tripfield {

// What a key does in a spoken list: the main menu, the sound legend and the quit question.
enum class ListKey { None, Next, Previous, Choose };

// The arrows and the letters laid out as arrows step through a list; Enter takes the item
// heard. Each list answers every other key in its own way.
inline constexpr auto ListKeys = std::to_array<KeyRow<ListKey>>({
    {vk::Down, ListKey::Next},
    {vk::Right, ListKey::Next},
    {vk::Letter('K'), ListKey::Next},
    {vk::Letter('L'), ListKey::Next},
    {vk::Up, ListKey::Previous},
    {vk::Left, ListKey::Previous},
    {vk::Letter('I'), ListKey::Previous},
    {vk::Letter('J'), ListKey::Previous},
    {vk::Enter, ListKey::Choose},
});

}  // namespace tripfield
