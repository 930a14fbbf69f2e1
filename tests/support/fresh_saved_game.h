#pragma once

#include <cstddef>
#include <cstdint>

#include "game/saved_game.h"

namespace tripfield::testing {

// A new game of the given size as the file holds it: the cursor and the announced cell on
// (1, 1), every field cell unknown, no mine, no flag left, and edge cells all round the field.
inline SavedGame FreshSavedGame(std::int16_t rows, std::int16_t cols) {
  SavedGame game;
  game.Rows = rows;
  game.Cols = cols;
  game.CursorRow = game.AnnounceRow = 1;
  game.CursorCol = game.AnnounceCol = 1;
  for (auto& row : game.Board)
    row.fill(CellEdge);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      game.Board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = CellUnknown;
  return game;
}

}  // namespace tripfield::testing
