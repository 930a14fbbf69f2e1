#pragma once

#include <vector>

#include "game/board.h"
#include "game/solver.h"

namespace tripfield {

// How a fair board was found, for the benchmark.
struct FairBoardReport {
  int rounds = 0;         // boards tried: the first, then one per change where logic stopped
  bool fallback = false;  // none was cleared in time: the mines were packed at the far side
};

// Where logic stopped: the unrevealed cells next to a revealed number, and the others.
struct StuckCells {
  std::vector<CellAt> frontier;
  std::vector<CellAt> beyond;
};

// Plays the board as the solver would from a first reveal at (row, col): reveals every cell it
// proves safe until none is left. True when every safe cell was revealed that way; otherwise
// `stuck` (when given) says where it stopped.
bool ClearedByLogic(const BoardModel& model, int row, int col, StuckCells* stuck = nullptr);

// The fallback: the mines packed into whole columns (or rows) from the side of the board
// farthest from (row, col), the last line filled from one end, so that the flood from the start
// reaches every safe cell or a number beside it. False when no such packing is cleared by logic
// (the mines then lie anywhere).
bool LayPackedFarFromStart(BoardModel& model, int row, int col);

// Lays the board's Mines mines again so that (row, col) and its neighbours hold none and the
// solver clears the board from there without a guess. Where logic stops, mines near the stuck
// cells are moved and the board is tried again, for a bounded number of rounds; then a board
// with the mines packed far from (row, col), which logic always clears. Only MineMap changes.
FairBoardReport LayFairBoard(BoardModel& model, int row, int col, const RandomDraw& random);

}  // namespace tripfield
