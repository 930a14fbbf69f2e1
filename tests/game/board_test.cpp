/*
 * Checks the rules of the board alone, with no game loop, sound or keys. Most tests lay a position
 * from rows of text, call one rule function on the model, and compare the rows that Picture gives
 * back. The tests of NewBoard instead start from a model full of leftovers, so that whatever a new
 * game fails to reset shows up. Pictures count from 0 and the model from 1, with a ring of edge
 * cells around the field.
 */
#include "game/board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/random_generator.h"
#include "tests/game/board_picture.h"
#include "tests/support/game_scenario.h"

namespace tripfield {
namespace {

using testing::GameScenario;
using testing::Picture;
using Rows = std::vector<std::string>;

struct Position {
  int row;
  int col;
};

BoardModel Laid(const Rows& rows) {
  BoardModel model;
  GameScenario::LayBoard(model, rows);
  return model;
}

// What a lost game on the largest field could leave, and worse: bombs and mines everywhere the
// game may write.
BoardModel AfterALostGame() {
  // The -3 flags left and the bombs in every cell, the ring included, are values that no new game
  // may keep.
  BoardModel model;
  for (auto& row : model.Board)
    row.fill(CellBomb);
  for (int r = 1; r < GridRows; ++r) {
    for (int c = 1; c < GridCols; ++c)
      model.SetMine(r, c, true);
  }
  model.size = {11, 39, 80, -3};
  return model;
}

// The board is checked over the whole grid and not just the field, because a small field after a
// large one must also wipe the mines and cells outside it.
TEST(NewBoard, LeavesOnlyEdgeBeyondTheFieldAndExactlyMinesMinesInIt) {
  RandomGenerator random;
  // A fixed clock value as the seed makes each run draw the same boards.
  random.Seed(SeedFromClock(36000.5f));
  for (const GameSize size : {GameSize{8, 8, 10, 0}, {11, 15, 27, 0}, {11, 39, 80, 0}}) {
    BoardModel model = AfterALostGame();
    model.size = size;
    NewBoard(model, [&] { return random.Next(); });

    int mines = 0;
    int wrongCells = 0;
    int minesOutside = 0;
    for (int r = 0; r < GridRows; ++r) {
      for (int c = 0; c < GridCols; ++c) {
        const bool field = model.InField(r, c);
        // Mistakes are counted, so a broken board gives one failure per size and not one per cell.
        wrongCells += model.Cell(r, c) != (field ? CellUnknown : CellEdge);
        mines += field && model.Mine(r, c);
        minesOutside += !field && model.Mine(r, c);
      }
    }
    const std::string board = std::to_string(size.Rows) + " x " + std::to_string(size.Cols);
    EXPECT_EQ(wrongCells, 0) << board;
    EXPECT_EQ(minesOutside, 0) << board;
    EXPECT_EQ(mines, size.Mines) << board;
    EXPECT_EQ(model.size.FlagsLeft, size.Mines) << board;
  }
}

// A draw d becomes the coordinate floor(d * 8) + 1: 0.1 gives 0.8 and so 1, 0.99 gives 7.92 and so
// 8. Rejecting the second (1, 1) costs a full pair, hence four pairs for three mines.
TEST(NewBoard, EachMineAndEachCellHitAgainCostARowDrawThenAColumnDraw) {
  BoardModel model = AfterALostGame();
  model.size = {8, 8, 3, 0};
  // (1, 1); (1, 1) again, rejected; (8, 5); (3, 8).
  const std::vector<float> draws = {0.0f, 0.0f, 0.0f, 0.1f, 0.99f, 0.5f, 0.3f, 0.9f, 0.7f};
  std::size_t used = 0;
  // The at() throws if the draws run out, and the ninth value is there to stay unused.
  NewBoard(model, [&] { return draws.at(used++); });
  EXPECT_EQ(used, 8u);
  const Rows mines = {
      "*.......", "........", ".......*", "........",
      "........", "........", "........", "....*...",
  };
  EXPECT_EQ(Picture(model), mines);
}

TEST(RevealFrom, ClearsTheEmptyAreaAndItsNumberedBorderAndNothingBeyond) {
  const struct {
    const char* name;
    Rows before;
    Position start;
    Rows after;
    int cleared;
  } cases[] = {
      {"a numbered cell clears alone",
       {
           "..*",
           "...",
       },
       {1, 2},
       {
           ".1*",
           "...",
       },
       1},
      {"numbers border the flood and do not spread it",
       {
           "..*...",
           "..*...",
           "..*...",
       },
       {1, 1},
       {
           "02*...",
           "03*...",
           "02*...",
       },
       6},
      // The flags and the possible mark stay, and the corner cell behind them stays unknown.
      {"marks stop the flood",
       {
           "....f.",
           "....?f",
           "......",
           "......",
           ".....*",
       },
       {3, 1},
       {
           "0000f.",
           "0000?f",
           "000000",
           "000011",
           "00001*",
       },
       25},
  };
  for (const auto& c : cases) {
    BoardModel model = Laid(c.before);
    // The return value is the number of cells opened. In the last case that is 30 cells less three
    // marks, the mine and the corner: 25.
    EXPECT_EQ(RevealFrom(model, c.start.row, c.start.col), c.cleared) << c.name;
    EXPECT_EQ(Picture(model), c.after) << c.name;
  }
}

TEST(RevealFrom, ClearsTheLargestFieldWithOneMineWithoutOverrunningItsPendingCells) {
  // Cells are pushed again while still unknown: 1556 pushes here, and 1130 of them pending at
  // once, more than a stack of 1000 entries would hold.
  Rows rows(11, std::string(39, '.'));
  // Row 10, column 38 of the picture is cell (11, 39) of the model, so the three cells around that
  // corner must read 1.
  rows[10][38] = '*';
  BoardModel model = Laid(rows);
  EXPECT_EQ(RevealFrom(model, 1, 1), 11 * 39 - 1);
  EXPECT_EQ(model.Cell(10, 38), 1);
  EXPECT_EQ(model.Cell(11, 38), 1);
  EXPECT_EQ(model.Cell(10, 39), 1);
  EXPECT_EQ(model.Cell(11, 39), CellUnknown);
  EXPECT_EQ(model.Cell(0, 0), CellEdge);  // the ring is untouched
  EXPECT_EQ(model.Cell(12, 40), CellEdge);
}

// True means that the count fits, not that a flag was placed: with both mines already flagged the
// result is true and no flag is used. One flag plus two unknowns is 3, not 2, so nothing may
// change.
TEST(FlagAroundNumber, FlagsTheUnknownNeighboursWhenFlagsAndUnknownsMakeTheNumber) {
  const struct {
    const char* name;
    Rows before;
    bool matches;
    Rows after;
    int flagsPlaced;
  } cases[] = {
      // The number is the second cell of the top row.
      {"a flag and an unknown make the 2", {"F2*", "121"}, true, {"F2F", "121"}, 1},
      {"a third unknown", {"F2*", "1.1"}, false, {"F2*", "1.1"}, 0},
      {"a possible mark neither counts nor changes", {"?1*", "011"}, true, {"?1F", "011"}, 1},
      {"already flagged", {"F2F", "121"}, true, {"F2F", "121"}, 0},
      {"too many flags", {"f1F", "011"}, false, {"f1F", "011"}, 0},
  };
  for (const auto& c : cases) {
    BoardModel model = Laid(c.before);
    const int flagsLeft = model.size.FlagsLeft;
    EXPECT_EQ(FlagAroundNumber(model, 1, 2), c.matches) << c.name;
    EXPECT_EQ(Picture(model), c.after) << c.name;
    EXPECT_EQ(flagsLeft - model.size.FlagsLeft, c.flagsPlaced) << c.name;
  }
}

// Neither condition is enough alone. With one mine and one false flag no flag is left, yet the
// mine is still unknown.
TEST(IsWon, NeedsEveryCellRevealedOrFlaggedAndNoFlagLeft) {
  const struct {
    const char* name;
    Rows board;
    bool won;
  } cases[] = {
      {"every mine flagged, the rest revealed", {"F1", "11"}, true},
      {"every safe cell revealed, the mine not flagged", {"*1", "11"}, false},
      {"no flag left but a possible mark", {"F1?", "110"}, false},
      {"no flag left but a false flag and a mine unknown", {"*1f", "110"}, false},
      {"one flag too many", {"F1f", "110"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsWon(Laid(c.board)), c.won) << c.name;
}

TEST(ShowMinesAfterLoss, ShowsEveryMineAsABombAndClearsTheMarksOnSafeCells) {
  BoardModel model = Laid({
      ".F.f",
      "22.*",
      "*.?.",
  });
  // Cell (2, 4) holds a mine, as the cell that loses a game does. The revealed 2s must survive.
  ShowMinesAfterLoss(model, 2, 4);
  const Rows afterLoss = {
      ".B..",
      "22.B",
      "B...",
  };
  EXPECT_EQ(Picture(model), afterLoss);
}

}  // namespace
}  // namespace tripfield
