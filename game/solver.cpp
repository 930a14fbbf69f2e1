/*
 * Proves which unrevealed cells are mines and which are safe, trying cheap rules before costly
 * counting. Load turns the board into a Work that the later steps read and change; a proof goes
 * through Work::Decide, after which the cell is no longer Open and the numbers around it have less
 * left to explain. Solve alternates the single-number and pair rules until the pairs add nothing,
 * then hands the same Work to CountRegions. A Work marked broken ends with nothing proved.
 */
#include "game/solver.h"

#include <algorithm>
#include <cstdlib>

#include "game/solver_work.h"

namespace tripfield {

namespace solver_detail {

// The cell must still be Open: a second call for it would take its mine off minesLeft twice and
// store two proofs.
void Work::Decide(int cell, bool mine, const std::vector<int>& clues, bool byMineCount) {
  (*this)[cell] = mine ? Kind::Mine : Kind::Safe;
  if (mine) {
    --minesLeft;
  } else {
    ++safeProved;
  }
  Proof proof{CellOf(cell), mine, {}, byMineCount};
  const CellAt at = proof.cell;
  auto distance = [&](CellAt c) {
    const int dr = std::abs(c.Row - at.Row);
    const int dc = std::abs(c.Col - at.Col);
    // The larger offset rules and the sum breaks ties: a clue straight beside the cell scores 64 +
    // 1 = 65, a diagonal one 64 + 2 = 66, one two columns away 128 + 2 = 130.
    return std::max(dr, dc) * 64 + dr + dc;
  };
  for (int clue : clues)
    proof.clues.push_back(CellOf(clue));
  std::stable_sort(proof.clues.begin(), proof.clues.end(),
                   [&](CellAt a, CellAt b) { return distance(a) < distance(b); });
  proved.push_back(std::move(proof));
}

}  // namespace solver_detail

namespace {

using solver_detail::Around;
using solver_detail::Kind;
using solver_detail::Work;

Work Load(const CellGrid& Board, const GameSize& size) {
  Work work;
  int open = 0;
  // Only field cells are filled in; the ring around them stays Outside, the zero value of Kind, so
  // no rule takes an edge cell for an open neighbour.
  for (int r = 1; r <= size.Rows; ++r) {
    for (int c = 1; c <= size.Cols; ++c) {
      const int i = r * GridCols + c;
      const std::int16_t code = Board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (code >= CellClear && code <= 8) {
        work[i] = Kind::Number;
        work.number[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(code);
      } else {
        work[i] = Kind::Open;
        ++open;
      }
    }
  }
  work.minesLeft = size.Mines;
  work.broken = size.Mines < 0 || size.Mines > open;
  return work;
}

// A number whose open neighbours must all be mines, or all safe.
void SingleNumbers(Work& work, std::vector<int> pending) {
  while (!pending.empty() && !work.broken) {
    const int clue = pending.back();
    pending.pop_back();
    if (work[clue] != Kind::Number) continue;
    // Both counts are taken before the loop below, since Decide changes them: a 3 with one proved
    // mine and two open cells has 2 remaining and 2 open, so both cells are mines.
    const int open = work.OpenAround(clue);
    const int remaining = work.Remaining(clue);
    if (remaining < 0 || remaining > open) work.broken = true;
    if (open == 0 || (remaining != 0 && remaining != open)) continue;
    for (int d : Around) {
      const int cell = clue + d;
      if (work[cell] != Kind::Open) continue;
      work.Decide(cell, remaining != 0, {clue}, false);
      // Numbers around the decided cell have new counts and are looked at again; the stack still
      // drains, because each Decide uses up an Open cell.
      for (int e : Around) {
        if (work[cell + e] == Kind::Number) pending.push_back(cell + e);
      }
    }
  }
}

std::vector<int> Numbers(const Work& work) {
  std::vector<int> numbers;
  for (int i = 0; i < solver_detail::GridCells; ++i) {
    if (work[i] == Kind::Number && work.OpenAround(i) > 0) numbers.push_back(i);
  }
  return numbers;
}

// Two numbers whose open neighbours overlap: when the difference of their remaining mines
// equals the open cells only the first one touches, those are all mines and the cells only the
// second one touches are all safe (one set inside the other is the commonest case).
bool OverlappingPairs(Work& work) {
  bool progress = false;
  for (int a : Numbers(work)) {
    for (int dr = -2; dr <= 2; ++dr) {
      for (int dc = -2; dc <= 2; ++dc) {
        const int b = a + dr * GridCols + dc;
        if (b == a || b < 0 || b >= solver_detail::GridCells || work[b] != Kind::Number) continue;
        std::vector<int> onlyA;
        std::vector<int> onlyB;
        bool shared = false;
        for (int d : Around) {
          const int cell = a + d;
          if (work[cell] != Kind::Open) continue;
          const bool nearB = std::abs(cell / GridCols - b / GridCols) <= 1 &&
                             std::abs(cell % GridCols - b % GridCols) <= 1;
          if (nearB) {
            shared = true;
          } else {
            onlyA.push_back(cell);
          }
        }
        if (!shared) continue;
        for (int d : Around) {
          const int cell = b + d;
          const bool nearA = std::abs(cell / GridCols - a / GridCols) <= 1 &&
                             std::abs(cell % GridCols - a % GridCols) <= 1;
          if (work[cell] == Kind::Open && !nearA) onlyB.push_back(cell);
        }
        if (onlyA.empty() && onlyB.empty()) continue;
        // With 3 mines left at a, 1 at b and two cells only a touches, 3 - 1 = 2: both are mines,
        // the third lies in the shared cells, and b has none left for its own.
        if (work.Remaining(a) - work.Remaining(b) != static_cast<int>(onlyA.size())) continue;
        for (int cell : onlyA)
          work.Decide(cell, true, {a, b}, false);
        for (int cell : onlyB)
          work.Decide(cell, false, {a, b}, false);
        progress = true;
      }
    }
  }
  return progress;
}

}  // namespace

Deductions Solve(const CellGrid& Board, const GameSize& size, SolveDepth depth) {
  Work work = Load(Board, size);
  auto done = [&] {
    return work.broken || (depth == SolveDepth::FirstSafeCells && work.safeProved > 0);
  };
  SingleNumbers(work, Numbers(work));
  while (!done() && OverlappingPairs(work))
    SingleNumbers(work, Numbers(work));

  Deductions out;
  if (!done()) out.chances = solver_detail::CountRegions(work, depth, out.exact);
  // Proofs made before the contradiction showed are dropped too, since they rest on knowledge that
  // no layout fits.
  if (work.broken) return {};
  out.proved = std::move(work.proved);
  std::sort(out.proved.begin(), out.proved.end(), [](const Proof& a, const Proof& b) {
    return a.cell.Row != b.cell.Row ? a.cell.Row < b.cell.Row : a.cell.Col < b.cell.Col;
  });
  return out;
}

}  // namespace tripfield
