#pragma once

// The solver's working state, shared by its cheap rules (solver.cpp) and its counting of the
// frontier's regions (solver_regions.cpp).

#include <array>
#include <cstdint>
#include <vector>

#include "game/solver.h"

namespace tripfield::solver_detail {

// Cells are numbered row * GridCols + column over the whole grid, so the ring of edge cells
// keeps every neighbour of a field cell inside the arrays.
inline constexpr int GridCells = GridRows * GridCols;
inline constexpr std::array<int, 8> Around = {-GridCols - 1, -GridCols, -GridCols + 1, -1, 1,
                                              GridCols - 1,  GridCols,  GridCols + 1};

enum class Kind : std::uint8_t {
  Outside,
  Number,  // revealed
  Open,    // unrevealed, not yet decided
  Safe,    // proved safe
  Mine,    // proved a mine
};

inline CellAt CellOf(int i) {
  return {static_cast<std::int16_t>(i / GridCols), static_cast<std::int16_t>(i % GridCols)};
}

struct Work {
  std::array<Kind, GridCells> kind{};
  std::array<std::int8_t, GridCells> number{};
  int minesLeft = 0;    // the mine count less the mines proved
  bool broken = false;  // no layout fits what is known
  std::vector<Proof> proved;
  int safeProved = 0;

  // A revealed number's mines not yet proved, and its open neighbours.
  int Remaining(int clue) const {
    int mines = 0;
    for (int d : Around)
      mines += kind[static_cast<std::size_t>(clue + d)] == Kind::Mine;
    return number[static_cast<std::size_t>(clue)] - mines;
  }
  int OpenAround(int clue) const {
    int open = 0;
    for (int d : Around)
      open += kind[static_cast<std::size_t>(clue + d)] == Kind::Open;
    return open;
  }
  Kind& operator[](int i) { return kind[static_cast<std::size_t>(i)]; }
  Kind operator[](int i) const { return kind[static_cast<std::size_t>(i)]; }

  void Decide(int cell, bool mine, const std::vector<int>& clues, bool byMineCount);
};

// Every region of open cells next to revealed numbers is counted out, bounded by
// EnumerationLimit, and combined with the mines left; adds what that proves to `work` and
// answers the chances of the open cells left.
std::vector<Chance> CountRegions(Work& work, SolveDepth depth, bool& exact);

}  // namespace tripfield::solver_detail
