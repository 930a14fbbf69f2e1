/*
 * Counts the mine layouts of the frontier where that is affordable and turns the counts into
 * proofs and chances. FindRegions splits the open cells beside numbers into independent regions,
 * RegionCounter fills the tables of each small one, and CountRegions combines them with the ways
 * to place the leftover mines among cells no number touches. The verdicts are worked out before
 * the first Decide, because Remaining and OpenAround shift with each decision. If one region stays
 * uncounted, the mine count serves only for an estimate.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>

#include "game/solver_work.h"

namespace tripfield::solver_detail {

namespace {

// The open cells next to revealed numbers, joined where one number touches both.
struct Region {
  // In ascending order; a cell's index here is also its index in mineLayouts, constraintsOf_ and
  // the verdicts.
  std::vector<int> cells;
  std::vector<int> clues;
  // While this is false the tables below are empty or only partly filled and must not be read.
  bool counted = false;
  // layouts[k]: the layouts of the region's cells that fit its numbers with k mines;
  // mineLayouts[i][k]: how many of those have a mine on cells[i].
  std::vector<double> layouts;
  std::vector<std::vector<double>> mineLayouts;
};

std::vector<Region> FindRegions(const Work& work) {
  std::array<int, GridCells> parent;
  parent.fill(-1);
  // Follows parents up to the root. It needs a cell that already has a parent; -1 marks one that
  // no number touches.
  auto find = [&](int i) {
    while (parent[static_cast<std::size_t>(i)] != i)
      i = parent[static_cast<std::size_t>(i)];
    return i;
  };
  std::vector<int> clues;
  for (int i = 0; i < GridCells; ++i) {
    if (work[i] != Kind::Number || work.OpenAround(i) == 0) continue;
    clues.push_back(i);
    int first = -1;
    for (int d : Around) {
      const int cell = i + d;
      if (work[cell] != Kind::Open) continue;
      if (parent[static_cast<std::size_t>(cell)] < 0) parent[static_cast<std::size_t>(cell)] = cell;
      if (first < 0) {
        first = find(cell);
      } else {
        // Joining roots rather than cells carries whole groups over: if one number touches cells
        // 40 and 41 and another 41 and 42, all three end under one root.
        parent[static_cast<std::size_t>(find(cell))] = first;
      }
    }
  }
  std::vector<Region> regions;
  std::array<int, GridCells> regionOf;
  regionOf.fill(-1);
  for (int i = 0; i < GridCells; ++i) {
    if (parent[static_cast<std::size_t>(i)] < 0) continue;
    int& r = regionOf[static_cast<std::size_t>(find(i))];
    if (r < 0) {
      r = static_cast<int>(regions.size());
      regions.emplace_back();
    }
    regions[static_cast<std::size_t>(r)].cells.push_back(i);
  }
  for (int clue : clues) {
    for (int d : Around) {
      if (work[clue + d] != Kind::Open) continue;
      // All open neighbours of a number share one root by now, so the first one found names its
      // region.
      regions[static_cast<std::size_t>(regionOf[static_cast<std::size_t>(find(clue + d))])]
          .clues.push_back(clue);
      break;
    }
  }
  return regions;
}

// Every layout of a region's cells that fits its numbers, by depth-first search with each
// number checked as its cells are laid. A region that needs more than `budget` steps is left
// uncounted.
class RegionCounter {
 public:
  RegionCounter(const Work& work, Region& region) : region_(region) {
    const std::size_t n = region.cells.size();
    constraintsOf_.resize(n);
    for (int clue : region.clues) {
      Constraint constraint{work.Remaining(clue), 0, 0};
      for (std::size_t i = 0; i < n; ++i) {
        const int cell = region.cells[i];
        if (std::abs(cell / GridCols - clue / GridCols) > 1 ||
            std::abs(cell % GridCols - clue % GridCols) > 1)
          continue;
        // Each cell lists the numbers it touches, so that laying it updates those tallies and no
        // others.
        constraintsOf_[i].push_back(static_cast<int>(constraints_.size()));
        ++constraint.unassigned;
      }
      constraints_.push_back(constraint);
    }
    mine_.assign(n, false);
    region.layouts.assign(n + 1, 0.0);
    region.mineLayouts.assign(n, std::vector<double>(n + 1, 0.0));
  }

  bool Count(long budget) {
    budget_ = budget;
    Visit(0, 0);
    // Below zero means that a Visit was refused and layouts are absent from the tables; exactly
    // zero is still a complete count.
    region_.counted = budget_ >= 0;
    return region_.counted;
  }

 private:
  struct Constraint {
    int remaining;
    int mines;
    int unassigned;
  };

  // Lays the cells from `at` onwards and adds to the tables once every cell has a value. For a
  // number that still needs 1 mine among two open cells, safe-mine and mine-safe both fit: layouts
  // becomes {0, 2, 0}, and mineLayouts {0, 1, 0} for either cell.
  void Visit(std::size_t at, int mines) {
    if (--budget_ < 0) return;
    if (at == mine_.size()) {
      region_.layouts[static_cast<std::size_t>(mines)] += 1;
      for (std::size_t i = 0; i < at; ++i) {
        if (mine_[i]) region_.mineLayouts[i][static_cast<std::size_t>(mines)] += 1;
      }
      return;
    }
    for (int value = 0; value <= 1 && budget_ >= 0; ++value) {
      bool fits = true;
      // Every tally is updated even after one fails to fit, because the loop after Visit takes all
      // of them back.
      for (int c : constraintsOf_[at]) {
        Constraint& k = constraints_[static_cast<std::size_t>(c)];
        --k.unassigned;
        k.mines += value;
        // No more mines than the number needs, and enough unlaid cells to supply the rest; with no
        // cell left unassigned, the two tests together demand the exact number.
        fits = fits && k.mines <= k.remaining && k.mines + k.unassigned >= k.remaining;
      }
      mine_[at] = value == 1;
      if (fits) Visit(at + 1, mines + value);
      for (int c : constraintsOf_[at]) {
        Constraint& k = constraints_[static_cast<std::size_t>(c)];
        ++k.unassigned;
        k.mines -= value;
      }
    }
  }

  Region& region_;
  std::vector<Constraint> constraints_;
  std::vector<std::vector<int>> constraintsOf_;
  std::vector<bool> mine_;
  long budget_ = 0;
};

// Large enough for any region within the limit on the menu's boards; a region that needs more
// would hold the game too long.
constexpr long CountBudget = 1L << 21;

// Products of layout counts and binomials outgrow a double on the largest field: 80-bit long
// doubles hold them.
using Poly = std::vector<long double>;

// Entry k counts the layouts with k mines, so the product counts combined layouts by their total:
// {0, 2, 0} times {1, 1} is {0, 2, 2, 0}.
Poly Times(const Poly& a, const Poly& b) {
  Poly out(a.size() + b.size() - 1, 0.0L);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == 0) continue;
    for (std::size_t j = 0; j < b.size(); ++j)
      out[i + j] += a[i] * b[j];
  }
  return out;
}

struct Verdict {
  double chance = 0;
  bool decided = false;
  bool mine = false;
  bool byMineCount = false;
};

double Sum(const std::vector<double>& v) {
  return std::accumulate(v.begin(), v.end(), 0.0);
}

}  // namespace

std::vector<Chance> CountRegions(Work& work, SolveDepth depth, bool& exact) {
  exact = false;
  std::vector<Region> regions = FindRegions(work);
  std::array<bool, GridCells> inRegion{};
  bool allCounted = true;
  for (Region& region : regions) {
    for (int cell : region.cells)
      inRegion[static_cast<std::size_t>(cell)] = true;
    if (static_cast<int>(region.cells.size()) <= EnumerationLimit)
      RegionCounter(work, region).Count(CountBudget);
    if (region.counted && Sum(region.layouts) == 0) work.broken = true;
    allCounted = allCounted && region.counted;
  }
  if (work.broken) return {};
  std::vector<int> interior;
  for (int i = 0; i < GridCells; ++i) {
    if (work[i] == Kind::Open && !inRegion[static_cast<std::size_t>(i)]) interior.push_back(i);
  }
  const int minesLeft = work.minesLeft;
  const int spare = static_cast<int>(interior.size());
  std::vector<int> allClues;
  for (const Region& region : regions)
    allClues.insert(allClues.end(), region.clues.begin(), region.clues.end());

  // What each region's own numbers decide holds whatever the rest of the board does.
  std::vector<std::vector<Verdict>> verdicts(regions.size());
  for (std::size_t r = 0; r < regions.size(); ++r) {
    const Region& region = regions[r];
    verdicts[r].resize(region.cells.size());
    for (std::size_t i = 0; i < region.cells.size(); ++i) {
      Verdict& v = verdicts[r][i];
      if (region.counted) {
        const double mines = Sum(region.mineLayouts[i]);
        // Not zero here: a counted region without any layout has marked the work broken and ended
        // the call above.
        const double all = Sum(region.layouts);
        v.chance = mines / all;
        v.decided = mines == 0 || mines == all;
        v.mine = mines == all;
        continue;
      }
      // An estimate: the share of mines its numbers still need, on average.
      double share = 0;
      int numbers = 0;
      for (int clue : region.clues) {
        const int cell = region.cells[i];
        if (std::abs(cell / GridCols - clue / GridCols) > 1 ||
            std::abs(cell % GridCols - clue % GridCols) > 1)
          continue;
        share += static_cast<double>(work.Remaining(clue)) / work.OpenAround(clue);
        ++numbers;
      }
      // Every region cell touches one of the region's clues, so `numbers` is at least 1. Clues
      // that need 1 of 4 and 1 of 2 open cells give (0.25 + 0.5) / 2 = 0.375.
      v.chance = share / numbers;
    }
  }
  Verdict spareVerdict;

  if (allCounted) {
    // Every layout of the whole board: one layout of each region, and the mines left over
    // anywhere among the spare cells, in C(spare, left over) ways.
    Poly choose(static_cast<std::size_t>(spare) + 1, 1.0L);
    for (int j = 1; j <= spare; ++j)
      choose[static_cast<std::size_t>(j)] =
          choose[static_cast<std::size_t>(j - 1)] * static_cast<long double>(spare - j + 1) / j;
    // The regions hold s mines and the spare cells take the other j; there is no way if the
    // regions use more than are left, or leave more than the spare cells can hold.
    auto ways = [&](long s) -> long double {
      const long j = minesLeft - s;
      return j < 0 || j > spare ? 0.0L : choose[static_cast<std::size_t>(j)];
    };
    const std::size_t n = regions.size();
    // before[r] combines the regions ahead of r and after[r] those from r on, so before[r] times
    // after[r + 1] is everything except region r.
    std::vector<Poly> before(n + 1, Poly{1.0L});
    std::vector<Poly> after(n + 1, Poly{1.0L});
    for (std::size_t r = 0; r < n; ++r)
      before[r + 1] = Times(before[r], Poly(regions[r].layouts.begin(), regions[r].layouts.end()));
    for (std::size_t r = n; r-- > 0;)
      after[r] = Times(after[r + 1], Poly(regions[r].layouts.begin(), regions[r].layouts.end()));
    const Poly& whole = before[n];
    long double total = 0;
    long double spareMines = 0;
    long double spareSafe = 0;
    // Take one region with layouts {0, 2, 0}, 3 mines left and 5 spare cells: only s = 1 counts, w
    // = 2 * C(5, 2) = 20, spareMines = 20 * 2 = 40, and the chance is 40 / (20 * 5) = 0.4.
    for (std::size_t s = 0; s < whole.size(); ++s) {
      const long double w = whole[s] * ways(static_cast<long>(s));
      total += w;
      spareMines += w * static_cast<long double>(minesLeft - static_cast<long>(s));
      spareSafe += w * static_cast<long double>(spare - minesLeft + static_cast<long>(s));
    }
    // Each region fits its own numbers, but no combination fits the mines left.
    if (total == 0) {
      work.broken = true;
      return {};
    }
    for (std::size_t r = 0; r < n; ++r) {
      const Region& region = regions[r];
      const Poly rest = Times(before[r], after[r + 1]);
      // weight[k]: the layouts of the rest of the board that go with k mines in this region.
      std::vector<long double> weight(region.layouts.size(), 0.0L);
      for (std::size_t k = 0; k < weight.size(); ++k) {
        for (std::size_t t = 0; t < rest.size(); ++t)
          weight[k] += rest[t] * ways(static_cast<long>(k + t));
      }
      for (std::size_t i = 0; i < region.cells.size(); ++i) {
        long double mines = 0;
        long double safe = 0;
        // Both sums add terms that are never negative, so they are zero exactly when no layout
        // contributes, and can be compared with zero despite rounding.
        for (std::size_t k = 0; k < weight.size(); ++k) {
          mines += region.mineLayouts[i][k] * weight[k];
          safe += (region.layouts[k] - region.mineLayouts[i][k]) * weight[k];
        }
        Verdict& v = verdicts[r][i];
        v.chance = static_cast<double>(mines / total);
        // This has to come before `decided` is overwritten: it still holds the verdict of the
        // region's own numbers, which tells whether the mine count was needed.
        v.byMineCount = !v.decided && (mines == 0 || safe == 0);
        v.decided = mines == 0 || safe == 0;
        v.mine = safe == 0;
      }
    }
    if (spare > 0) {
      spareVerdict.chance = static_cast<double>(spareMines / (total * spare));
      spareVerdict.decided = spareMines == 0 || spareSafe == 0;
      spareVerdict.mine = spareSafe == 0;
      spareVerdict.byMineCount = true;
    }
    exact = true;
  } else if (spare > 0) {
    double expected = 0;
    for (std::size_t r = 0; r < regions.size(); ++r) {
      for (const Verdict& v : verdicts[r])
        expected += v.chance;
    }
    // Estimated regions may expect more mines than are left, hence the clamp. With 10 left, 4
    // expected and 30 spare cells, each gets 6 / 30 = 0.2.
    spareVerdict.chance = std::clamp((minesLeft - expected) / spare, 0.0, 1.0);
  }

  std::array<double, GridCells> chanceOf{};
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (std::size_t i = 0; i < regions[r].cells.size(); ++i) {
      const Verdict& v = verdicts[r][i];
      const int cell = regions[r].cells[i];
      chanceOf[static_cast<std::size_t>(cell)] = v.chance;
      if (v.decided) work.Decide(cell, v.mine, regions[r].clues, v.byMineCount);
    }
  }
  for (int cell : interior) {
    chanceOf[static_cast<std::size_t>(cell)] = spareVerdict.chance;
    if (spareVerdict.decided) work.Decide(cell, spareVerdict.mine, allClues, true);
  }
  std::vector<Chance> chances;
  // The proofs are already in `work`; this depth has no use for chances.
  if (depth == SolveDepth::FirstSafeCells) return chances;
  for (int i = 0; i < GridCells; ++i) {
    if (work[i] == Kind::Open)
      chances.push_back({CellOf(i), chanceOf[static_cast<std::size_t>(i)]});
  }
  return chances;
}

}  // namespace tripfield::solver_detail
