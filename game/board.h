#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "speech/cell_codes.h"

namespace tripfield {

// The size of the game.
struct GameSize {
  std::int16_t Rows = 0;
  std::int16_t Cols = 0;
  std::int16_t Mines = 0;
  std::int16_t FlagsLeft = 0;  // Mines minus the flags placed; may go below 0
};

// A board the main menu offers.
struct BoardChoice {
  std::int16_t Rows;
  std::int16_t Cols;
  std::int16_t Mines;
};
// The main menu's first three items, in its order: small, medium, large.
inline constexpr std::array<BoardChoice, 3> MenuBoards{{{8, 8, 10}, {11, 15, 27}, {11, 39, 80}}};

// The game's model: what the player knows of each cell, where the mines are, and the size.
// Indexed [row][column]; the field is rows 1..Rows, columns 1..Cols, in a ring of edge cells.
struct BoardModel {
  CellGrid Board{};
  CellGrid MineMap{};  // 1 = a mine
  GameSize size;

  std::int16_t& Cell(int row, int col) { return Board[Index(row)][Index(col)]; }
  std::int16_t Cell(int row, int col) const { return Board[Index(row)][Index(col)]; }
  bool Mine(int row, int col) const { return MineMap[Index(row)][Index(col)] == 1; }
  void SetMine(int row, int col, bool mine) {
    MineMap[Index(row)][Index(col)] = mine ? std::int16_t{1} : std::int16_t{0};
  }
  bool InField(int row, int col) const {
    return row >= 1 && row <= size.Rows && col >= 1 && col <= size.Cols;
  }

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
};

// A uniform value in [0, 1), one draw per call.
using RandomDraw = std::function<float()>;

// A row or column 1..extent from one draw, formed in single precision as the game always has.
std::int16_t DrawCoordinate(float u, std::int16_t extent);

// Clears everything of the last game and lays Mines mines at random in the field; each mine,
// and each draw that hits a mine already laid, costs a row draw then a column draw.
void NewBoard(BoardModel& model, const RandomDraw& random);

// Mines among the eight neighbours of a cell.
std::int16_t NeighbourMines(const BoardModel& model, int row, int col);

// The first reveal of a game never meets a mine: one under the cursor is laid again at random
// (possibly on the same cell).
void MoveMineAwayFromFirstReveal(BoardModel& model, int row, int col, const RandomDraw& random);

// Uncovers the cell and, from a cell with no neighbouring mine, its whole empty area and its
// numbered border; flagged and possible cells stop the flood. Answers how many field cells
// changed.
std::int16_t RevealFrom(BoardModel& model, int row, int col);

// Enter on a number: when its flagged and unknown neighbours together match it, the unknown
// ones are flagged. False when they do not match (and nothing changes).
bool FlagAroundNumber(BoardModel& model, int row, int col);

// Some field cell shows a count (0..8).
bool HasRevealedCell(const BoardModel& model);

// Every field cell revealed or flagged, and exactly as many flags as mines.
bool IsWon(const BoardModel& model);

// After a loss: the cursor cell and every mine show as bombs, marks on safe cells are cleared.
void ShowMinesAfterLoss(BoardModel& model, int row, int col);

}  // namespace tripfield
