#pragma once

#include <cstdint>
#include <vector>

#include "game/board.h"

namespace tripfield {

struct CellAt {
  std::int16_t Row = 0;
  std::int16_t Col = 0;
  friend bool operator==(const CellAt&, const CellAt&) = default;
};

// An unrevealed cell that the player's knowledge decides, and the revealed numbers that decide
// it, nearest the cell first.
struct Proof {
  CellAt cell;
  bool mine = false;
  std::vector<CellAt> clues;
  bool byMineCount = false;  // the number of mines left was needed as well
};

// An unrevealed cell nothing decides, and how likely it holds a mine (0..1).
struct Chance {
  CellAt cell;
  double mine = 0;
};

struct Deductions {
  std::vector<Proof> proved;    // in reading order
  std::vector<Chance> chances;  // every unrevealed cell not proved, in reading order
  // Every region of the frontier was counted out with the mines left: nothing else can be
  // proved, and the chances are exact. Otherwise the chances of the largest regions are
  // estimates.
  bool exact = false;
};

// How far the solver goes: the generator of fair boards only needs the next safe cell.
enum class SolveDepth { Everything, FirstSafeCells };

// Regions of the frontier with more unrevealed cells than this are left to the cheaper rules.
inline constexpr int EnumerationLimit = 24;

// What the revealed cells (codes 0..8), the field's size and its mine count prove about every
// other field cell. Marks are the player's beliefs, not knowledge: a flagged or possible cell
// counts as unrevealed. Knowledge that no layout of mines fits (a hand-made saved game) proves
// nothing.
Deductions Solve(const CellGrid& Board, const GameSize& size,
                 SolveDepth depth = SolveDepth::Everything);

}  // namespace tripfield
