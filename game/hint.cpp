#include "game/hint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tripfield {

namespace {

int Steps(int from, int to, int extent) {
  return std::min({std::abs(to - from), to, 1 + extent - to});
}

// The clues a listener can follow: two numbers at most, and with the mine count only a number
// that touches the cell.
std::vector<CellAt> CluesToName(const Proof& proof) {
  std::vector<CellAt> clues;
  for (CellAt clue : proof.clues) {
    const bool touches =
        std::abs(clue.Row - proof.cell.Row) <= 1 && std::abs(clue.Col - proof.cell.Col) <= 1;
    if (clues.size() == (proof.byMineCount ? 1u : 2u) || (proof.byMineCount && !touches)) break;
    clues.push_back(clue);
  }
  return clues;
}

}  // namespace

int MovesBetween(CellAt from, CellAt to, const GameSize& size) {
  if (from == to) return 0;
  return Steps(from.Row, to.Row, size.Rows) + Steps(from.Col, to.Col, size.Cols);
}

HintAnswer ChooseHint(const BoardModel& model, CellAt cursor) {
  const Deductions found = Solve(model.Board, model.size);
  auto moves = [&](CellAt cell) { return MovesBetween(cursor, cell, model.size); };
  // Reading order breaks ties, as the lists are in it.
  auto nearest = [&](bool mine) -> const Proof* {
    const Proof* best = nullptr;
    for (const Proof& p : found.proved) {
      if (p.mine != mine || (mine && model.Cell(p.cell.Row, p.cell.Col) == CellFlagged)) continue;
      if (best == nullptr || moves(p.cell) < moves(best->cell)) best = &p;
    }
    return best;
  };
  HintAnswer answer;
  const Proof* proof = nearest(false);
  if (proof == nullptr) proof = nearest(true);
  if (proof != nullptr) {
    answer.kind = proof->mine ? HintAnswer::Kind::Mine : HintAnswer::Kind::Safe;
    answer.cell = proof->cell;
    answer.clues = CluesToName(*proof);
    answer.byMineCount = proof->byMineCount;
    return answer;
  }
  // A flag is the player's own belief: a guess falls on it only when every cell left is flagged.
  const Chance* best = nullptr;
  auto better = [&](const Chance& a, const Chance& b) {
    const bool aFlagged = model.Cell(a.cell.Row, a.cell.Col) == CellFlagged;
    const bool bFlagged = model.Cell(b.cell.Row, b.cell.Col) == CellFlagged;
    if (aFlagged != bFlagged) return bFlagged;
    if (std::abs(a.mine - b.mine) > 1e-9) return a.mine < b.mine;
    return moves(a.cell) < moves(b.cell);
  };
  for (const Chance& c : found.chances) {
    if (best == nullptr || better(c, *best)) best = &c;
  }
  if (best == nullptr) return answer;
  answer.kind = HintAnswer::Kind::Guess;
  answer.cell = best->cell;
  // Never 0 or 100: that would sound like a proof.
  answer.percent = std::clamp(static_cast<int>(std::lround(best->mine * 100)), 1, 99);
  return answer;
}

}  // namespace tripfield
