#pragma once

#include <vector>

#include "game/board.h"
#include "game/solver.h"

namespace tripfield {

// What the hint key says, from what the player knows.
struct HintAnswer {
  enum class Kind {
    Safe,     // the nearest provably safe unrevealed cell
    Mine,     // only mines can be proved: the nearest one not flagged
    Guess,    // nothing can be proved: the least likely mine, nearest first
    Nothing,  // nothing to say beyond that no cell can be proved
  } kind = Kind::Nothing;
  CellAt cell;
  std::vector<CellAt> clues;  // the numbers to name, nearest first
  bool byMineCount = false;   // the mines left are part of the reason
  int percent = 0;            // a guess's chance of a mine, 1..99
};

// Key presses from one cell to another: steps, or a jump to an edge (Home, End, Page Up, Page
// Down, Ctrl with an arrow) and steps back from there.
int MovesBetween(CellAt from, CellAt to, const GameSize& size);

HintAnswer ChooseHint(const BoardModel& model, CellAt cursor);

}  // namespace tripfield
