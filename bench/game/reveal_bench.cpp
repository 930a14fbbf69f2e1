// RevealFrom on the largest field with very few mines: the flood reaches nearly every cell and
// pushes each one several times, so this is the longest reveal a board can make.

#include <benchmark/benchmark.h>

#include "game/board.h"
#include "platform/random_generator.h"

namespace tripfield {
namespace {

// A new 11 x 39 game with `mines` mines, always the same ones, and a cell to reveal from that
// has no mine around it.
struct Start {
  BoardModel model;
  int row = 0;
  int col = 0;
};

Start LargestField(std::int16_t mines) {
  Start start;
  start.model.size = {11, 39, mines, 0};
  RandomGenerator random;
  random.Seed(1);
  NewBoard(start.model, [&] { return random.Next(); });
  for (int r = 1; r <= 11 && start.row == 0; ++r) {
    for (int c = 1; c <= 39 && start.row == 0; ++c) {
      if (start.model.Mine(r, c) || NeighbourMines(start.model, r, c) != 0) continue;
      start.row = r;
      start.col = c;
    }
  }
  return start;
}

void BM_RevealFromLargestField(benchmark::State& state) {
  const Start start = LargestField(static_cast<std::int16_t>(state.range(0)));
  std::int64_t cleared = 0;
  for (auto _ : state) {
    // The copy of the board (2 KB) is part of each turn; it costs little beside the flood.
    BoardModel model = start.model;
    cleared += RevealFrom(model, start.row, start.col);
    benchmark::DoNotOptimize(model);
  }
  state.SetItemsProcessed(cleared);
  state.counters["cleared"] =
      benchmark::Counter(static_cast<double>(cleared), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RevealFromLargestField)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
}  // namespace tripfield
