#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "speech/cell_codes.h"

namespace tripfield {

inline constexpr char SavedGameFileName[] = "savegame.dat";

// The largest field a saved game may hold.
inline constexpr std::int16_t SavedGameMaxRows = 11;
inline constexpr std::int16_t SavedGameMaxCols = 39;

// Far above any file we write (an 11 x 39 game is under 5 KB), so that reading a huge file
// cannot exhaust memory; a larger file is refused unread.
inline constexpr std::size_t SavedGameMaxBytes = 64 * 1024;

// What the file holds.
struct SavedGame {
  std::int16_t Rows = 0;
  std::int16_t Cols = 0;
  std::int16_t CursorRow = 0;
  std::int16_t CursorCol = 0;
  std::int16_t FlagsLeft = 0;
  std::int16_t AnnounceRow = 0;
  std::int16_t AnnounceCol = 0;
  float StartTime = 0;
  // Only rows 1..Rows, columns 1..Cols are written. A parsed game holds CellEdge and no mine
  // everywhere else, so it can replace the running board as it stands.
  CellGrid Board{};
  CellGrid MineMap{};
};

// The values a grid's cells may hold.
struct CellRange {
  std::int16_t low;
  std::int16_t high;
};

// Every field in the order the file holds it: the writer, the reader and the copies to and from
// the running game all walk this one list. `visit` gets the field of each of `games` (saved
// games, or anything that names its fields as they do), and for a grid the range of its cells.
template <typename Visit, typename... Games>
void ForEachSavedGameField(Visit&& visit, Games&&... games) {
  visit(games.Rows...);
  visit(games.Cols...);
  visit(games.CursorRow...);
  visit(games.CursorCol...);
  visit(games.FlagsLeft...);
  visit(games.AnnounceRow...);
  visit(games.AnnounceCol...);
  visit(games.StartTime...);
  visit(games.Board..., CellRange{CellClear, CellBomb});
  visit(games.MineMap..., CellRange{0, 1});
}

// The exact bytes of the file. The sizes must lie within 1..11 and 1..39; cells beyond the
// grid are never read.
std::string FormatSavedGame(const SavedGame& game);

// The shortest decimal form of at most 7 significant digits that reads back as `value`
// (rounded to 7 digits when none does), without exponent or trailing zeros: "754.5", "12",
// "0.25" (always a digit before the point), "-3.5". Infinity and NaN have no such form and are
// written "0".
std::string FormatStartTime(float value);

// The whole file, or why it is refused (the line and what it does not hold): a file that ends
// early, holds text that is not a number, a value that does not fit 16 bits, sizes outside 1..11
// and 1..39, a cursor outside its field, a cell code outside 0..12, a mine value other than 0 or 1,
// a StartTime that is not finite, or anything but white space after the last mine line is rejected
// as a whole. The announced cell is kept as saved, even beyond the field. Any input is safe and
// costs time linear in its size.
Result<SavedGame> ParseSavedGame(std::string_view text);

}  // namespace tripfield
