/*
 * Checks that boards laid for play without guessing really can be cleared by reasoning. A board is
 * drawn as for a normal game, its mines are laid again around a start cell, and a simulated player
 * then opens only what the solver proves. One test does this with seeded random starts, the other
 * forces the fallback layout for each start cell.
 */
#include "game/fair_board.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/random_generator.h"

namespace tripfield {
namespace {

// The generator is taken by reference, so the caller's next draws carry on from where the board's
// draws ended.
BoardModel Fresh(BoardChoice size, RandomGenerator& random) {
  BoardModel model;
  model.size = {size.Rows, size.Cols, size.Mines, size.Mines};
  NewBoard(model, [&] { return random.Next(); });
  return model;
}

// The mines inside the field, none beyond it, none on the start cell or its neighbours.
void ExpectMinesLaidRight(const BoardModel& model, int row, int col) {
  int mines = 0;
  // The whole grid is searched, ring included, so a mine outside the field is reported and also
  // counted.
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridCols; ++c) {
      if (!model.Mine(r, c)) continue;
      ++mines;
      EXPECT_TRUE(model.InField(r, c)) << r << ", " << c;
      EXPECT_FALSE(std::abs(r - row) <= 1 && std::abs(c - col) <= 1) << r << ", " << c;
    }
  }
  EXPECT_EQ(mines, model.size.Mines);
}

// The player's side of it: from the first cell, the solver with every rule reveals what it
// proves safe, and never a mine, until every safe cell is open.
bool ClearedByTheFullSolver(const BoardModel& laid, int row, int col) {
  // The player opens cells on a copy, so the caller's board stays as it was laid.
  BoardModel play = laid;
  if (RevealFrom(play, row, col) <= 1) return false;  // the first cell opens an area
  for (;;) {
    int unrevealed = 0;
    for (int r = 1; r <= play.size.Rows; ++r)
      for (int c = 1; c <= play.size.Cols; ++c)
        unrevealed += play.Cell(r, c) == CellUnknown;
    // No mine is ever opened here, so once as many cells are unknown as there are mines, those
    // cells are the mines.
    if (unrevealed == play.size.Mines) return true;
    bool progress = false;
    // The solver gets the cells and the size, but not the mines. Its proofs stay true while this
    // pass opens more cells.
    for (const Proof& p : Solve(play.Board, play.size).proved) {
      if (play.Mine(p.cell.Row, p.cell.Col) != p.mine) {
        ADD_FAILURE() << "proved wrongly: " << p.cell.Row << ", " << p.cell.Col;
        return false;
      }
      // An earlier proof in the same pass may already have flooded this cell; counting it as
      // progress would be wrong.
      if (p.mine || play.Cell(p.cell.Row, p.cell.Col) != CellUnknown) continue;
      RevealFrom(play, p.cell.Row, p.cell.Col);
      progress = true;
    }
    // Each further pass opens at least one cell, so the loop ends; a pass without any means the
    // player would have to guess.
    if (!progress) return false;
  }
}

TEST(FairBoard, EveryLaidBoardIsClearedByLogicAloneFromItsFirstCell) {
  for (const BoardChoice size : MenuBoards) {
    int cleared = 0;
    int fallbacks = 0;
    constexpr int Seeds = 150;
    for (int seed = 1; seed <= Seeds; ++seed) {
      RandomGenerator random;
      // The seed fixes the board, the start cell and the new layout, so the number in a failure
      // message is enough to repeat it.
      random.Seed(static_cast<std::uint32_t>(seed));
      BoardModel model = Fresh(size, random);
      // The mines are kept apart from the cells, so laying them again must leave each cell
      // unknown.
      const CellGrid before = model.Board;
      const int row = DrawCoordinate(random.Next(), size.Rows);
      const int col = DrawCoordinate(random.Next(), size.Cols);
      const FairBoardReport report = LayFairBoard(model, row, col, [&] { return random.Next(); });
      fallbacks += report.fallback;
      ExpectMinesLaidRight(model, row, col);
      EXPECT_EQ(model.Board, before) << "only the mines change";
      const bool ok = ClearedByTheFullSolver(model, row, col);
      cleared += ok;
      EXPECT_TRUE(ok) << size.Cols << " x " << size.Rows << ", seed " << seed;
    }
    std::printf("fair boards %d x %d: %d of %d cleared by logic, %d by the fallback\n", size.Rows,
                size.Cols, cleared, Seeds, fallbacks);
  }
}

// The fallback is called directly, so it is tried from starts that the random seeds may not reach.
// It takes no random source, and the mines of the fresh board must be gone afterwards or the count
// would be off.
TEST(FairBoard, ThePackedFallbackIsClearedFromEveryStartCell) {
  for (const BoardChoice size : MenuBoards) {
    for (int row = 1; row <= size.Rows; ++row) {
      for (int col = 1; col <= size.Cols; ++col) {
        RandomGenerator random;
        BoardModel model = Fresh(size, random);
        ASSERT_TRUE(LayPackedFarFromStart(model, row, col)) << row << ", " << col;
        ExpectMinesLaidRight(model, row, col);
        EXPECT_TRUE(ClearedByTheFullSolver(model, row, col)) << row << ", " << col;
      }
    }
  }
}

}  // namespace
}  // namespace tripfield
