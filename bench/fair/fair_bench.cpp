// The time to lay a board that logic alone clears, per size, over 1000 seeds (p50, p99, max,
// how many were cleared, how many needed the fallback), and the time of one hint on the largest
// field in the middle of a game.
//   build-ci/bench/tripfield_fair_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/fair_board.h"
#include "game/hint.h"
#include "platform/random_generator.h"

namespace tripfield {
namespace {

void BM_LayFairBoard(benchmark::State& state) {
  const BoardChoice size = MenuBoards[static_cast<std::size_t>(state.range(0))];
  constexpr int Seeds = 1000;
  std::vector<double> ms;
  int fallbacks = 0;
  int cleared = 0;
  long rounds = 0;
  for (auto _ : state) {
    for (int seed = 1; seed <= Seeds; ++seed) {
      RandomGenerator random;
      random.Seed(static_cast<std::uint32_t>(seed));
      BoardModel model;
      model.size = {size.Rows, size.Cols, size.Mines, size.Mines};
      NewBoard(model, [&] { return random.Next(); });
      const int row = DrawCoordinate(random.Next(), size.Rows);
      const int col = DrawCoordinate(random.Next(), size.Cols);
      const auto start = std::chrono::steady_clock::now();
      const FairBoardReport report = LayFairBoard(model, row, col, [&] { return random.Next(); });
      const auto end = std::chrono::steady_clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      fallbacks += report.fallback;
      rounds += report.rounds;
      cleared += ClearedByLogic(model, row, col);
    }
  }
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
  };
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
  state.counters["cleared_pct"] = 100.0 * cleared / static_cast<double>(ms.size());
  state.counters["fallback_pct"] = 100.0 * fallbacks / static_cast<double>(ms.size());
  state.counters["rounds_avg"] = static_cast<double>(rounds) / static_cast<double>(ms.size());
}
BENCHMARK(BM_LayFairBoard)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

int Unrevealed(const BoardModel& model) {
  int unrevealed = 0;
  for (int r = 1; r <= model.size.Rows; ++r)
    for (int c = 1; c <= model.size.Cols; ++c)
      unrevealed += model.Cell(r, c) == CellUnknown;
  return unrevealed;
}

// A large board played from (6, 20) by revealing what logic proves safe, in waves, until about
// half the field is open (`fair`) or, on a board laid at random, until logic stops and only a
// guess is left.
BoardModel Played(bool fair, std::uint32_t seed) {
  RandomGenerator random;
  random.Seed(seed);
  BoardModel model;
  model.size = {11, 39, 80, 80};
  NewBoard(model, [&] { return random.Next(); });
  if (fair) {
    LayFairBoard(model, 6, 20, [&] { return random.Next(); });
  } else {
    for (int r = 5; r <= 7; ++r)
      for (int c = 19; c <= 21; ++c)
        model.SetMine(r, c, false);
  }
  RevealFrom(model, 6, 20);
  while (!fair || Unrevealed(model) > 429 / 2) {
    bool progress = false;
    for (const Proof& p : Solve(model.Board, model.size, SolveDepth::FirstSafeCells).proved) {
      if (p.mine || model.Cell(p.cell.Row, p.cell.Col) != CellUnknown) continue;
      RevealFrom(model, p.cell.Row, p.cell.Col);
      progress = true;
    }
    if (!progress) break;
  }
  return model;
}

void BM_HintOnTheLargestField(benchmark::State& state) {
  const bool fair = state.range(0) == 1;
  const BoardModel model = Played(fair, fair ? 7 : 3);
  HintAnswer answer;
  for (auto _ : state) {
    answer = ChooseHint(model, {1, 1});
    benchmark::DoNotOptimize(answer);
  }
  state.SetLabel(fair ? "fair board, half open" : "random board where logic stops: a mine to name");
  state.counters["unrevealed"] = Unrevealed(model);
  state.counters["guess"] = answer.kind == HintAnswer::Kind::Guess;
}
BENCHMARK(BM_HintOnTheLargestField)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tripfield
