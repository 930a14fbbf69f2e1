#include "game/fair_board.h"

#include <algorithm>
#include <cstdlib>

namespace tripfield {

namespace {

constexpr int MaxRounds = 300;
// After this many changes without a cleared board, a fresh random board is tried instead.
constexpr int RoundsPerBoard = 60;

bool NearStart(int r, int c, int row, int col) {
  return std::abs(r - row) <= 1 && std::abs(c - col) <= 1;
}

// One of `n` items from one draw.
int Pick(const RandomDraw& random, std::size_t n) {
  return std::min(static_cast<int>(random() * static_cast<float>(n)), static_cast<int>(n) - 1);
}

void ClearMines(BoardModel& model) {
  for (int r = 1; r <= model.size.Rows; ++r) {
    for (int c = 1; c <= model.size.Cols; ++c)
      model.SetMine(r, c, false);
  }
}

void LayAtRandom(BoardModel& model, int row, int col, const RandomDraw& random) {
  ClearMines(model);
  for (int n = 0; n < model.size.Mines;) {
    const std::int16_t r = DrawCoordinate(random(), model.size.Rows);
    const std::int16_t c = DrawCoordinate(random(), model.size.Cols);
    if (model.Mine(r, c) || NearStart(r, c, row, col)) continue;
    model.SetMine(r, c, true);
    ++n;
  }
}

// Where logic stopped, some stuck cells change: a mine there moves out to a cell no number
// sees yet, or a mine from there moves in. The numbers around the stuck cells change, and the
// cells revealed before stay as they were, so the next round mostly gets as far at least.
void MoveMinesNear(BoardModel& model, const StuckCells& stuck, int row, int col,
                   const RandomDraw& random) {
  std::vector<CellAt> spareEmpty;
  std::vector<CellAt> spareMined;
  auto add = [&](CellAt cell) {
    if (NearStart(cell.Row, cell.Col, row, col)) return;
    (model.Mine(cell.Row, cell.Col) ? spareMined : spareEmpty).push_back(cell);
  };
  for (CellAt cell : stuck.beyond)
    add(cell);
  if (spareEmpty.empty() || spareMined.empty()) {
    // The last cells: any cell away from the stuck ones will do.
    spareEmpty.clear();
    spareMined.clear();
    for (int r = 1; r <= model.size.Rows; ++r) {
      for (int c = 1; c <= model.size.Cols; ++c) {
        const CellAt cell{static_cast<std::int16_t>(r), static_cast<std::int16_t>(c)};
        if (std::find(stuck.frontier.begin(), stuck.frontier.end(), cell) == stuck.frontier.end())
          add(cell);
      }
    }
  }
  // As many changes as stuck cells (some drawn twice): fewer, and the rounds grow several fold.
  for (std::size_t i = 0; i < stuck.frontier.size(); ++i) {
    const CellAt cell =
        stuck.frontier[static_cast<std::size_t>(Pick(random, stuck.frontier.size()))];
    const bool mine = model.Mine(cell.Row, cell.Col);
    std::vector<CellAt>& from = mine ? spareEmpty : spareMined;
    if (from.empty()) continue;
    const std::size_t k = static_cast<std::size_t>(Pick(random, from.size()));
    const CellAt other = from[k];
    model.SetMine(cell.Row, cell.Col, !mine);
    model.SetMine(other.Row, other.Col, mine);
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(k));
    (mine ? spareMined : spareEmpty).push_back(other);
  }
}

bool LayPacked(BoardModel& model, int row, int col, bool byColumns, bool fromTop) {
  ClearMines(model);
  const int rows = model.size.Rows;
  const int cols = model.size.Cols;
  const bool farEnd = byColumns ? col <= (cols + 1) / 2 : row <= (rows + 1) / 2;
  const int lines = byColumns ? cols : rows;
  const int along = byColumns ? rows : cols;
  int laid = 0;
  for (int l = 0; l < lines && laid < model.size.Mines; ++l) {
    const int line = farEnd ? lines - l : l + 1;
    for (int a = 0; a < along && laid < model.size.Mines; ++a) {
      const int at = fromTop ? a + 1 : along - a;
      const int r = byColumns ? at : line;
      const int c = byColumns ? line : at;
      if (NearStart(r, c, row, col)) return false;
      model.SetMine(r, c, true);
      ++laid;
    }
  }
  return laid == model.size.Mines && ClearedByLogic(model, row, col);
}

}  // namespace

bool LayPackedFarFromStart(BoardModel& model, int row, int col) {
  for (bool byColumns : {true, false}) {
    for (bool fromTop : {true, false}) {
      if (LayPacked(model, row, col, byColumns, fromTop)) return true;
    }
  }
  return false;
}

bool ClearedByLogic(const BoardModel& model, int row, int col, StuckCells* stuck) {
  BoardModel play = model;
  for (int r = 1; r <= model.size.Rows; ++r) {
    for (int c = 1; c <= model.size.Cols; ++c)
      play.Cell(r, c) = CellUnknown;
  }
  if (model.Mine(row, col)) return false;
  int unrevealed = model.size.Rows * model.size.Cols - RevealFrom(play, row, col);
  while (unrevealed > model.size.Mines) {
    const Deductions found = Solve(play.Board, play.size, SolveDepth::FirstSafeCells);
    bool progress = false;
    for (const Proof& p : found.proved) {
      if (p.mine || play.Cell(p.cell.Row, p.cell.Col) != CellUnknown) continue;
      unrevealed -= RevealFrom(play, p.cell.Row, p.cell.Col);
      progress = true;
    }
    if (progress) continue;
    if (stuck != nullptr) {
      stuck->frontier.clear();
      stuck->beyond.clear();
      for (int r = 1; r <= model.size.Rows; ++r) {
        for (int c = 1; c <= model.size.Cols; ++c) {
          if (play.Cell(r, c) != CellUnknown) continue;
          bool nearNumber = false;
          for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
              const std::int16_t code = play.Cell(r + dr, c + dc);
              nearNumber = nearNumber || (code >= 1 && code <= 8);
            }
          }
          (nearNumber ? stuck->frontier : stuck->beyond)
              .push_back({static_cast<std::int16_t>(r), static_cast<std::int16_t>(c)});
        }
      }
    }
    return false;
  }
  return true;
}

FairBoardReport LayFairBoard(BoardModel& model, int row, int col, const RandomDraw& random) {
  FairBoardReport report;
  int startCells = 0;
  for (int r = row - 1; r <= row + 1; ++r)
    for (int c = col - 1; c <= col + 1; ++c)
      startCells += model.InField(r, c);
  // A field too full to keep the start free (none the menu offers) keeps the usual protection.
  if (model.size.Mines > model.size.Rows * model.size.Cols - startCells) {
    MoveMineAwayFromFirstReveal(model, row, col, random);
    return report;
  }
  StuckCells stuck;
  for (report.rounds = 1; report.rounds <= MaxRounds; ++report.rounds) {
    if (report.rounds % RoundsPerBoard == 1) {
      LayAtRandom(model, row, col, random);
    } else if (!stuck.frontier.empty()) {
      MoveMinesNear(model, stuck, row, col, random);
    } else {
      // Stopped with nothing next to a number: only a fresh board helps.
      LayAtRandom(model, row, col, random);
    }
    if (ClearedByLogic(model, row, col, &stuck)) return report;
  }
  report.rounds = MaxRounds;
  report.fallback = true;
  // Never fails on the menu's boards, whatever the start cell; a hand-made size might.
  if (!LayPackedFarFromStart(model, row, col)) LayAtRandom(model, row, col, random);
  return report;
}

}  // namespace tripfield
