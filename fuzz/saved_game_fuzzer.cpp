// The saved-game loader on any bytes: it must never read or write outside the grids, and what
// it accepts must be a game the board can hold, which saves and loads back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_folder.h"
#include "game/saved_game.h"

namespace tripfield::fuzz {
namespace {

void CheckGrids(const SavedGame& game) {
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridCols; ++c) {
      const bool inField = r >= 1 && r <= game.Rows && c >= 1 && c <= game.Cols;
      const std::int16_t code = game.Board[std::size_t(r)][std::size_t(c)];
      const std::int16_t mine = game.MineMap[std::size_t(r)][std::size_t(c)];
      if (inField && (code < CellClear || code > CellBomb)) Fail("a field code outside 0..12");
      if (inField && mine != 0 && mine != 1) Fail("a mine value other than 0 or 1");
      if (!inField && code != CellEdge) Fail("a cell beyond the field is not an edge cell");
      if (!inField && mine != 0) Fail("a mine beyond the field");
    }
  }
}

bool SameExceptStartTime(const SavedGame& a, const SavedGame& b) {
  return a.Rows == b.Rows && a.Cols == b.Cols && a.CursorRow == b.CursorRow &&
         a.CursorCol == b.CursorCol && a.FlagsLeft == b.FlagsLeft &&
         a.AnnounceRow == b.AnnounceRow && a.AnnounceCol == b.AnnounceCol && a.Board == b.Board &&
         a.MineMap == b.MineMap;
}

}  // namespace
}  // namespace tripfield::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tripfield;
  using namespace tripfield::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Result<SavedGame> game = ParseSavedGame(text);
  if (!game) return 0;

  if (game->Rows < 1 || game->Rows > SavedGameMaxRows || game->Cols < 1 ||
      game->Cols > SavedGameMaxCols) {
    Fail("sizes outside 1..11 x 1..39 accepted");
  }
  if (game->CursorRow < 1 || game->CursorRow > game->Rows || game->CursorCol < 1 ||
      game->CursorCol > game->Cols) {
    Fail("a cursor outside the field accepted");
  }
  CheckGrids(*game);

  // Saving what was loaded and loading it again gives the same game; the start time may lose
  // digits once (seven are kept), and then stays.
  const std::string saved = FormatSavedGame(*game);
  const Result<SavedGame> again = ParseSavedGame(saved);
  if (!again) Fail("a file we wrote is refused");
  if (!SameExceptStartTime(*game, *again)) Fail("save then load changed the game");
  if (FormatSavedGame(*again) != saved) Fail("a second save differs from the first");
  return 0;
}
