#pragma once

#include <array>
#include <cstdint>

namespace tripfield {

// What the player knows of a cell.
inline constexpr std::int16_t CellEdge = -1;    // outside the playing field
inline constexpr std::int16_t CellClear = 0;    // revealed, no neighbouring mine
                                                // 1..8: revealed, that many neighbouring mines
inline constexpr std::int16_t CellFlagged = 9;  // marked as a mine
inline constexpr std::int16_t CellUnknown = 10;
inline constexpr std::int16_t CellPossible = 11;  // marked as a possible mine
inline constexpr std::int16_t CellBomb = 12;      // a mine, shown after a loss

// Rows 0..12 and columns 0..40: the largest field, 11 x 39, with a ring of edge cells round it.
inline constexpr int GridRows = 13;
inline constexpr int GridCols = 41;
using CellGrid = std::array<std::array<std::int16_t, GridCols>, GridRows>;

inline bool InGrid(long row, long col) {
  return row >= 0 && row < GridRows && col >= 0 && col < GridCols;
}

}  // namespace tripfield
