#include "game/solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/game_scenario.h"

namespace tripfield {
namespace {

using testing::GameScenario;
using Rows = std::vector<std::string>;

// Every layout of mines on the unrevealed cells that fits the revealed numbers and the mine
// count, found one cell at a time in reading order; a number is checked once its last
// neighbour is laid.
struct Layouts {
  double total = 0;
  std::vector<double> mines;  // per field cell, row * Cols + col (from 0)
};

Layouts CountLayouts(const BoardModel& model) {
  const int rows = model.size.Rows;
  const int cols = model.size.Cols;
  const int cells = rows * cols;
  std::vector<int> open;
  std::vector<bool> revealed(static_cast<std::size_t>(cells));
  for (int i = 0; i < cells; ++i) {
    const std::int16_t code = model.Cell(i / cols + 1, i % cols + 1);
    revealed[static_cast<std::size_t>(i)] = code >= 0 && code <= 8;
    if (!revealed[static_cast<std::size_t>(i)]) open.push_back(i);
  }
  // checks[i]: the numbers whose last neighbour in reading order is cell i.
  std::vector<std::vector<int>> checks(static_cast<std::size_t>(cells));
  for (int i = 0; i < cells; ++i) {
    if (!revealed[static_cast<std::size_t>(i)]) continue;
    const int r = i / cols;
    const int c = i % cols;
    const int last = std::min(r + 1, rows - 1) * cols + std::min(c + 1, cols - 1);
    checks[static_cast<std::size_t>(last)].push_back(i);
  }
  Layouts out;
  out.mines.assign(static_cast<std::size_t>(cells), 0);
  std::vector<bool> mine(static_cast<std::size_t>(cells));
  auto fits = [&](int clue) {
    int n = 0;
    for (int r = clue / cols - 1; r <= clue / cols + 1; ++r) {
      for (int c = clue % cols - 1; c <= clue % cols + 1; ++c) {
        if (r >= 0 && r < rows && c >= 0 && c < cols)
          n += mine[static_cast<std::size_t>(r * cols + c)];
      }
    }
    return n == model.Cell(clue / cols + 1, clue % cols + 1);
  };
  auto visit = [&](auto&& self, int i, int left) -> void {
    if (i == cells) {
      if (left != 0) return;
      out.total += 1;
      for (int j = 0; j < cells; ++j)
        out.mines[static_cast<std::size_t>(j)] += mine[static_cast<std::size_t>(j)];
      return;
    }
    const bool isOpen = !revealed[static_cast<std::size_t>(i)];
    for (int value = 0; value <= (isOpen ? 1 : 0); ++value) {
      if (value > left) break;
      mine[static_cast<std::size_t>(i)] = value == 1;
      bool ok = true;
      for (int clue : checks[static_cast<std::size_t>(i)])
        ok = ok && fits(clue);
      if (ok) self(self, i + 1, left - value);
    }
    mine[static_cast<std::size_t>(i)] = false;
  };
  visit(visit, 0, model.size.Mines);
  return out;
}

// A random position of a game on a field of up to 5 x 6: mines laid, some safe cells revealed
// as the game reveals them (mostly with their floods), until few enough cells are unrevealed
// for the brute force.
BoardModel RandomPosition(std::mt19937& random) {
  for (;;) {
    BoardModel model;
    const int rows = 1 + static_cast<int>(random() % 5);
    const int cols = 1 + static_cast<int>(random() % 6);
    const int cells = rows * cols;
    if (cells < 2) continue;
    model.size = {static_cast<std::int16_t>(rows), static_cast<std::int16_t>(cols),
                  static_cast<std::int16_t>(random() % static_cast<unsigned>(cells)), 0};
    std::mt19937 draws(random());
    std::uniform_real_distribution<float> unit(0.0f, 0.999f);
    NewBoard(model, [&] { return unit(draws); });
    const int target = static_cast<int>(random() % 23);
    std::vector<int> safe;
    for (int i = 0; i < cells; ++i) {
      if (!model.Mine(i / cols + 1, i % cols + 1)) safe.push_back(i);
    }
    std::shuffle(safe.begin(), safe.end(), random);
    int unrevealed = cells;
    for (int i : safe) {
      if (unrevealed <= target && unrevealed <= 22) break;
      const int r = i / cols + 1;
      const int c = i % cols + 1;
      if (model.Cell(r, c) != CellUnknown) continue;
      if (random() % 5 == 0) {
        model.Cell(r, c) = NeighbourMines(model, r, c);
        --unrevealed;
      } else {
        unrevealed -= RevealFrom(model, r, c);
      }
    }
    if (unrevealed <= 22) return model;
  }
}

// Flags and possible marks on some unrevealed cells, right and wrong alike.
CellGrid Marked(const BoardModel& model, std::mt19937& random) {
  CellGrid board = model.Board;
  for (int r = 1; r <= model.size.Rows; ++r) {
    for (int c = 1; c <= model.size.Cols; ++c) {
      std::int16_t& code = board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (code != CellUnknown) continue;
      const unsigned roll = random() % 4;
      if (roll == 0) code = CellFlagged;
      if (roll == 1) code = CellPossible;
    }
  }
  return board;
}

bool SameAnswer(const Deductions& a, const Deductions& b) {
  if (a.exact != b.exact || a.proved.size() != b.proved.size() ||
      a.chances.size() != b.chances.size())
    return false;
  for (std::size_t i = 0; i < a.proved.size(); ++i) {
    if (a.proved[i].cell != b.proved[i].cell || a.proved[i].mine != b.proved[i].mine ||
        a.proved[i].clues != b.proved[i].clues)
      return false;
  }
  for (std::size_t i = 0; i < a.chances.size(); ++i) {
    if (a.chances[i].cell != b.chances[i].cell || a.chances[i].mine != b.chances[i].mine)
      return false;
  }
  return true;
}

// The solver against every layout of mines that fits what the player knows: a proved safe cell
// is safe in all of them, a proved mine a mine in all; where every region was counted out, every
// cell they all agree on is proved and each chance is the share of layouts with a mine there.
// Marks on the board change nothing.
TEST(Solver, AgreesWithEveryLayoutThatFitsTheKnowledge) {
  std::mt19937 random(2026);
  int positions = 0;
  int exactPositions = 0;
  long cellsChecked = 0;
  long provedSafe = 0;
  long provedMines = 0;
  long disagreements = 0;
  for (int n = 0; n < 4000; ++n) {
    const BoardModel model = RandomPosition(random);
    const Layouts layouts = CountLayouts(model);
    ASSERT_GT(layouts.total, 0);
    const Deductions got = Solve(model.Board, model.size);
    ++positions;
    exactPositions += got.exact;
    const int cols = model.size.Cols;
    std::vector<int> proved(static_cast<std::size_t>(model.size.Rows * cols), -1);
    for (const Proof& p : got.proved) {
      const auto i = static_cast<std::size_t>((p.cell.Row - 1) * cols + p.cell.Col - 1);
      proved[i] = p.mine;
      const double mines = layouts.mines[i];
      if (p.mine ? mines != layouts.total : mines != 0) {
        ++disagreements;
        ADD_FAILURE() << "position " << n << ": (" << p.cell.Row << ", " << p.cell.Col
                      << ") proved " << (p.mine ? "a mine" : "safe");
      }
      provedSafe += !p.mine;
      provedMines += p.mine;
      // A number proves a cell it touches; only the mine count reaches farther.
      if (!p.byMineCount) {
        ASSERT_FALSE(p.clues.empty());
        EXPECT_LE(
            std::max(std::abs(p.clues[0].Row - p.cell.Row), std::abs(p.clues[0].Col - p.cell.Col)),
            1);
      }
      for (CellAt clue : p.clues) {
        const std::int16_t code = model.Cell(clue.Row, clue.Col);
        EXPECT_TRUE(code >= 0 && code <= 8) << "a clue that is not a revealed number";
      }
    }
    for (const Chance& c : got.chances) {
      const auto i = static_cast<std::size_t>((c.cell.Row - 1) * cols + c.cell.Col - 1);
      const double share = layouts.mines[i] / layouts.total;
      ++cellsChecked;
      if (got.exact && std::abs(c.mine - share) > 1e-9) {
        ++disagreements;
        ADD_FAILURE() << "position " << n << ": (" << c.cell.Row << ", " << c.cell.Col
                      << ") chance " << c.mine << ", layouts say " << share;
      }
      const bool agreed = layouts.mines[i] == 0 || layouts.mines[i] == layouts.total;
      if (got.exact && agreed) {
        ++disagreements;
        ADD_FAILURE() << "position " << n << ": (" << c.cell.Row << ", " << c.cell.Col
                      << ") is decided by every layout but not proved";
      }
    }
    cellsChecked += static_cast<long>(got.proved.size());
    if (!SameAnswer(got, Solve(Marked(model, random), model.size))) {
      ++disagreements;
      ADD_FAILURE() << "position " << n << ": marks changed the answer";
    }
  }
  std::printf(
      "solver against brute force: positions %d (every region counted out in %d), cells "
      "checked %ld, proved safe %ld, proved mines %ld, disagreements: %ld\n",
      positions, exactPositions, cellsChecked, provedSafe, provedMines, disagreements);
  EXPECT_EQ(disagreements, 0);
}

// 's' proved safe, 'm' proved a mine, 'c' either by the mine count, '.' not proved, '#' revealed.
Rows Proved(const BoardModel& model, const Deductions& got) {
  Rows rows(static_cast<std::size_t>(model.size.Rows),
            std::string(static_cast<std::size_t>(model.size.Cols), '.'));
  for (int r = 1; r <= model.size.Rows; ++r) {
    for (int c = 1; c <= model.size.Cols; ++c) {
      const std::int16_t code = model.Cell(r, c);
      if (code >= 0 && code <= 8)
        rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = '#';
    }
  }
  for (const Proof& p : got.proved)
    rows[static_cast<std::size_t>(p.cell.Row - 1)][static_cast<std::size_t>(p.cell.Col - 1)] =
        p.byMineCount ? 'c' : (p.mine ? 'm' : 's');
  return rows;
}

// Each rule on a board a player meets, and the clues it names.
TEST(Solver, ProvesWhatEachRuleProvesAndNamesItsClues) {
  const struct {
    const char* what;
    Rows board;  // GameScenario::LayBoard's letters; the mines give the mine count
    Rows proved;
    CellAt cell;                // a proof to look at
    std::vector<CellAt> clues;  // its clues, nearest first
  } cases[] = {
      {"a 1 with one open neighbour", {"1*"}, {"#m"}, {1, 2}, {{1, 1}}},
      {"a 1 inside a 1's open cells: the 1 of three has its third safe",
       {".*.*", "1121"},
       {"smsm", "####"},
       {1, 3},
       {{2, 2}, {2, 1}}},
      {"the mine count: the last mine is proved, so the rest are safe",
       {"1*...."},
       {"#mcccc"},
       {1, 4},
       {}},
      {"nothing to go on: two cells, one mine", {".1", "*1"}, {".#", ".#"}, {0, 0}, {}},
  };
  for (const auto& c : cases) {
    BoardModel model;
    GameScenario::LayBoard(model, c.board);
    const Deductions got = Solve(model.Board, model.size);
    EXPECT_EQ(Proved(model, got), c.proved) << c.what;
    EXPECT_TRUE(got.exact) << c.what;
    for (const Proof& p : got.proved) {
      if (p.cell == c.cell) {
        EXPECT_EQ(p.clues, c.clues) << c.what;
      }
    }
  }
}

}  // namespace
}  // namespace tripfield
