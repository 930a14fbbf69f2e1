#pragma once

#include <string>
#include <vector>

#include "game/board.h"

namespace tripfield::testing {

// The field in the letters that GameScenario::LayBoard reads, so that a board can be compared
// with the picture it should match: '.' unknown, '*' unknown on a mine, 'f' flagged, 'F' flagged
// on a mine, '?' possible, '0'..'8' revealed, and 'B' a bomb shown after a loss.
inline std::vector<std::string> Picture(const BoardModel& model) {
  std::vector<std::string> rows;
  for (int r = 1; r <= model.size.Rows; ++r) {
    std::string row;
    for (int c = 1; c <= model.size.Cols; ++c) {
      const std::int16_t code = model.Cell(r, c);
      const bool mine = model.Mine(r, c);
      if (code >= 0 && code <= 8) {
        row += static_cast<char>('0' + code);
      } else if (code == CellUnknown) {
        row += mine ? '*' : '.';
      } else if (code == CellFlagged) {
        row += mine ? 'F' : 'f';
      } else if (code == CellPossible) {
        row += '?';
      } else if (code == CellBomb) {
        row += 'B';
      } else {
        row += '#';  // nothing a field cell should hold
      }
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace tripfield::testing
