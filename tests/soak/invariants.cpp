/*
 * Inspects one moment of the running game and throws InvariantBroken at the first rule that does
 * not hold. CheckBoard accepts a state with no board yet, insists on a known size, lets CheckCells
 * test the grid and tally the field, and then holds those tallies against FlagsLeft and the rules
 * for play, loss and win. CheckSlots walks the sound table and compares it with what the device
 * reports as alive.
 */
#include "tests/soak/invariants.h"

#include <string>

#include "game/board.h"

namespace tripfield::testing {

namespace {

std::string At(int r, int c) {
  return " at row " + std::to_string(r) + ", column " + std::to_string(c);
}

bool KnownSize(const GameSize& size) {
  return (size.Rows == 8 && size.Cols == 8) || (size.Rows == 11 && size.Cols == 15) ||
         (size.Rows == 11 && size.Cols == 39);
}

// Totals over the field alone. Cells beyond it add nothing, and revealed cells have no total, so
// the win check has to infer them from the others being zero.
struct Counts {
  int mines = 0;
  int flags = 0;
  int possible = 0;
  int bombs = 0;
  int unknown = 0;
};

// The grid, cell by cell: the field's codes and mines, and nothing but edge beyond it.
Counts CheckCells(const BoardModel& model) {
  Counts n;
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridCols; ++c) {
      const std::int16_t code = model.Board[std::size_t(r)][std::size_t(c)];
      const std::int16_t mine = model.MineMap[std::size_t(r)][std::size_t(c)];
      // The whole fixed grid is scanned, so a write past the border of a small board is noticed as
      // well.
      if (!model.InField(r, c)) {
        if (code != CellEdge)
          throw InvariantBroken("a cell beyond the field is not edge" + At(r, c));
        if (mine != 0) throw InvariantBroken("a mine beyond the field" + At(r, c));
        continue;
      }
      if (code < CellClear || code > CellBomb) {
        throw InvariantBroken("code " + std::to_string(code) + " in the field" + At(r, c));
      }
      if (mine != 0 && mine != 1) throw InvariantBroken("a mine value not 0 or 1" + At(r, c));
      if (code <= 8 && mine == 1) throw InvariantBroken("a mine under a revealed cell" + At(r, c));
      // Codes up to 8 are revealed cells that state their own neighbour count: a 2 with three
      // mines around it throws.
      if (code <= 8 && code != NeighbourMines(model, r, c)) {
        throw InvariantBroken("a revealed count that does not match its mines" + At(r, c));
      }
      n.mines += mine;
      n.flags += code == CellFlagged;
      n.possible += code == CellPossible;
      n.bombs += code == CellBomb;
      n.unknown += code == CellUnknown;
    }
  }
  return n;
}

}  // namespace

void CheckBoard(const GameState& state) {
  const BoardModel& model = state.model;
  const GameSize& size = model.size;
  if (size.Rows == 0) return;  // no game yet
  if (!KnownSize(size)) {
    throw InvariantBroken("a board of " + std::to_string(size.Rows) + " x " +
                          std::to_string(size.Cols));
  }
  const Counts n = CheckCells(model);
  // At least one mine and at least one safe cell: 1 to 63 mines on the 8 x 8 board.
  if (n.mines < 1 || n.mines >= size.Rows * size.Cols) {
    throw InvariantBroken(std::to_string(n.mines) + " mines in the field");
  }
  if (!model.InField(state.CursorRow, state.CursorCol)) {
    throw InvariantBroken("the cursor is outside the field" + At(state.CursorRow, state.CursorCol));
  }

  if (!state.GameOver) {
    if (n.bombs != 0) throw InvariantBroken("a bomb shown during play");
    // With 10 mines and 3 flags FlagsLeft must be 7; with 12 flags the same sum requires -2.
    if (size.FlagsLeft + n.flags != n.mines) {
      throw InvariantBroken("FlagsLeft " + std::to_string(size.FlagsLeft) + " with " +
                            std::to_string(n.flags) + " flags and " + std::to_string(n.mines) +
                            " mines");
    }
    return;
  }
  // Since there is at least one mine, a finished board without a single bomb code can only be a
  // win.
  if (n.bombs > 0) {
    // Lost: every mine shows, and no mark is left on a safe cell.
    if (n.bombs != n.mines) throw InvariantBroken("a lost board hides a mine");
    if (n.flags + n.possible != 0) throw InvariantBroken("a lost board keeps a mark");
    return;
  }
  // Won: every safe cell revealed, every mine flagged, nothing else flagged.
  if (n.unknown + n.possible != 0 || n.flags != n.mines || size.FlagsLeft != 0) {
    // CheckCells has ruled out mines under revealed cells, so once nothing is unknown or possible,
    // all mines lie under flags, and equal totals leave no flag on a safe cell.
    throw InvariantBroken("a won board that is not solved");
  }
}

std::size_t CheckSlots(Form1& form1, SimulatedDevice& device) {
  const EngineState& engine = form1.state;
  std::size_t held = 0;
  for (std::size_t i = 0; i < engine.SlotBuffer.size(); ++i) {
    const bool handedOut = i >= 1 && i <= std::size_t(engine.SlotLimit);
    const BufferRef buffer = engine.SlotBuffer[i];
    if (!handedOut && (buffer || !engine.SlotFile[i].empty())) {
      throw InvariantBroken("slot " + std::to_string(i) + " outside 1..30 is in use");
    }
    // Both sides are true for a buffer without a name and both false for a name without a buffer,
    // so equality means a mismatch.
    if (bool(buffer) == engine.SlotFile[i].empty()) {
      throw InvariantBroken("slot " + std::to_string(i) +
                            " has a name without a buffer or the reverse");
    }
    if (!buffer) continue;
    ++held;
    if (!device.View(buffer))
      throw InvariantBroken("slot " + std::to_string(i) + " holds a released buffer");
  }
  // Each held buffer was just found alive, so a surplus on the device, say 3 live against 2 held,
  // is a buffer that no slot can release any more.
  if (device.LiveBuffers() != held) {
    throw InvariantBroken(std::to_string(device.LiveBuffers()) + " live buffers but " +
                          std::to_string(held) + " held by slots: a buffer leaked");
  }
  return held;
}

}  // namespace tripfield::testing
