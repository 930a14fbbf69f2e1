/*
 * Lays the mines, uncovers cells, places flags and judges the end of a game, all on a BoardModel
 * that the caller owns and passes in. The size must be set before NewBoard, which builds the field
 * and its ring of edge cells from it. Counts are not stored in advance: RevealFrom works them out
 * from the mine map as it uncovers, so a mine has to be moved off the first cell before that cell
 * is revealed. Randomness comes only through the RandomDraw passed in, so the same draws give the
 * same board.
 */
#include "game/board.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tripfield {

namespace {

// The flood visits neighbours in this order; its pending stack serves them last in, first out.
constexpr std::pair<int, int> Neighbours[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                               {0, 1},   {1, -1}, {1, 0},  {1, 1}};

template <typename Visit>
void ForEachFieldCell(const BoardModel& model, Visit&& visit) {
  for (int r = 1; r <= model.size.Rows; ++r) {
    for (int c = 1; c <= model.size.Cols; ++c)
      visit(r, c);
  }
}

}  // namespace

std::int16_t DrawCoordinate(float u, std::int16_t extent) {
  const float scaled = u * static_cast<float>(extent);
  const auto drawn = static_cast<std::int16_t>(std::floor(scaled) + 1);
  // With extent 8, a draw of 0.5 gives 4 + 1 = 5 and a draw of 0 gives 1. The cap keeps a draw of
  // exactly 1 from giving 9.
  return std::min(drawn, extent);
}

void NewBoard(BoardModel& model, const RandomDraw& random) {
  for (int r = 1; r < GridRows; ++r) {
    for (int c = 1; c < GridCols; ++c)
      model.SetMine(r, c, false);
  }
  // The whole grid becomes edge before the field is opened, so a smaller game leaves no cells of a
  // larger one beyond its border.
  for (auto& row : model.Board)
    row.fill(CellEdge);
  ForEachFieldCell(model, [&](int r, int c) { model.Cell(r, c) = CellUnknown; });
  model.size.FlagsLeft = model.size.Mines;

  // The count goes up only when a mine lands on a free cell, so the field ends with exactly Mines
  // distinct mines. Mines must not exceed Rows times Cols, or the loop would never end.
  for (int n = 0; n < model.size.Mines;) {
    const std::int16_t r = DrawCoordinate(random(), model.size.Rows);
    const std::int16_t c = DrawCoordinate(random(), model.size.Cols);
    if (!model.Mine(r, c)) {
      model.SetMine(r, c, true);
      ++n;
    }
  }
}

std::int16_t NeighbourMines(const BoardModel& model, int row, int col) {
  std::int16_t count = 0;
  for (auto [dr, dc] : Neighbours) {
    // The cell's own mine is not counted, as the neighbour list has no {0, 0} entry.
    if (InGrid(row + dr, col + dc) && model.Mine(row + dr, col + dc)) ++count;
  }
  return count;
}

void MoveMineAwayFromFirstReveal(BoardModel& model, int row, int col, const RandomDraw& random) {
  if (!model.Mine(row, col)) return;
  // Lifting the mine first means at least one cell is free, so the search can end even on a field
  // full of mines. The number of mines stays the same.
  model.SetMine(row, col, false);
  for (;;) {
    const std::int16_t r = DrawCoordinate(random(), model.size.Rows);
    const std::int16_t c = DrawCoordinate(random(), model.size.Cols);
    if (!model.Mine(r, c)) {
      model.SetMine(r, c, true);
      return;
    }
  }
}

std::int16_t RevealFrom(BoardModel& model, int row, int col) {
  // Kept to count the changes at the end: a cell can be visited more than once, so counting visits
  // would give too many.
  const CellGrid before = model.Board;

  // Each cell is pushed only while unknown, and a cell visited again pushes nothing new, so
  // no flood pushes more than eight entries per field cell.
  std::vector<std::pair<int, int>> pending;
  pending.reserve(8 * static_cast<std::size_t>(model.size.Rows * model.size.Cols) + 8);
  int r = row;
  int c = col;
  for (;;) {
    // The starting cell is written whatever mark it carries; only its neighbours have to be
    // unknown. Writing the count first also takes this cell out of the unknown ones, so its
    // neighbours do not push it again.
    model.Cell(r, c) = NeighbourMines(model, r, c);
    for (auto [dr, dc] : Neighbours) {
      const int tr = r + dr;
      const int tc = c + dc;
      if (!model.InField(tr, tc)) continue;
      if (model.Cell(tr, tc) != CellUnknown || model.Mine(tr, tc)) continue;
      if (model.Cell(r, c) != CellClear) continue;
      pending.emplace_back(tr, tc);
    }
    if (pending.empty()) break;
    std::tie(r, c) = pending.back();
    pending.pop_back();
  }

  std::int16_t cleared = 0;
  ForEachFieldCell(model, [&](int fr, int fc) {
    if (model.Cell(fr, fc) != before[std::size_t(fr)][std::size_t(fc)]) ++cleared;
  });
  return cleared;
}

// The centre holds a number and so adds nothing to the tally; edge cells do not count either. A 3
// with one flag and two unknown neighbours matches, both unknown cells are flagged and FlagsLeft
// drops by two. A possible mark is not counted, so a 3 with one flag, one unknown and one possible
// gives 2 and is refused.
bool FlagAroundNumber(BoardModel& model, int row, int col) {
  int marked = 0;
  for (int r = row - 1; r <= row + 1; ++r) {
    for (int c = col - 1; c <= col + 1; ++c) {
      const std::int16_t code = model.Cell(r, c);
      if (code == CellFlagged || code == CellUnknown) ++marked;
    }
  }
  if (marked != model.Cell(row, col)) return false;
  for (int r = row - 1; r <= row + 1; ++r) {
    for (int c = col - 1; c <= col + 1; ++c) {
      if (model.Cell(r, c) != CellUnknown) continue;
      model.Cell(r, c) = CellFlagged;
      --model.size.FlagsLeft;
    }
  }
  return true;
}

bool HasRevealedCell(const BoardModel& model) {
  bool revealed = false;
  ForEachFieldCell(model, [&](int r, int c) {
    revealed = revealed || (model.Cell(r, c) >= CellClear && model.Cell(r, c) <= 8);
  });
  return revealed;
}

bool IsWon(const BoardModel& model) {
  if (model.size.FlagsLeft != 0) return false;
  bool won = true;
  // Relies on the order of the cell codes: the counts and the flag lie at or below CellFlagged,
  // while the other field codes lie above it.
  ForEachFieldCell(model, [&](int r, int c) { won = won && model.Cell(r, c) <= CellFlagged; });
  return won;
}

void ShowMinesAfterLoss(BoardModel& model, int row, int col) {
  // Set before the sweep so that a cursor cell without a mine shows as a bomb too; the sweep only
  // resets flagged and possible marks and leaves it alone.
  model.Cell(row, col) = CellBomb;
  ForEachFieldCell(model, [&](int r, int c) {
    std::int16_t& code = model.Cell(r, c);
    if (model.Mine(r, c)) {
      code = CellBomb;
    } else if (code == CellFlagged || code == CellPossible) {
      code = CellUnknown;
    }
  });
}

}  // namespace tripfield
