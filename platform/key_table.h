#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tripfield {

// The shift state of a row that takes its key whatever the modifiers are.
inline constexpr std::int16_t AnyShift = -1;

// One row of a table of keys: the key, what it does there, and the exact shift state it needs
// when it needs one (Shift + F8 is not F8).
template <typename Command>
struct KeyRow {
  std::int16_t key;
  Command command;
  std::int16_t shift = AnyShift;
};

// What the key does by the table's first row that takes it; the table's None for any other key.
template <typename Command, std::size_t N>
constexpr Command CommandOf(const std::array<KeyRow<Command>, N>& table, std::int16_t key,
                            std::int16_t shift = 0) {
  static_assert(Command{} == Command::None, "a key table's commands start with None");
  for (const KeyRow<Command>& row : table) {
    if (row.key == key && (row.shift == AnyShift || row.shift == shift)) return row.command;
  }
  return Command::None;
}

}  // namespace tripfield
