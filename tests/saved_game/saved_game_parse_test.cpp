/*
 * Checks that ParseSavedGame takes back what FormatSavedGame writes, tolerates small differences
 * in spelling and turns down damaged text as a whole. The tests build a game with GameInPlay,
 * format it, and parse the text either as it is or after an edit by Replaced or WithLine. Where a
 * load should succeed, ExpectSameField compares the grids, the part outside the field included.
 * The last tests go beyond listed cases: one cuts the text at each length, the other damages it at
 * random. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/saved_game.h"

namespace tripfield {
namespace {

// A game in the middle of play on a field of the given size, with every cell code and both
// mine values somewhere in it, and junk outside the field that must never reach the file.
SavedGame GameInPlay(std::int16_t rows, std::int16_t cols) {
  SavedGame game;
  game.Rows = rows;
  game.Cols = cols;
  // The cursor stands on the last cell, the largest position the parser accepts. Tests that change
  // the size in the text must therefore keep the cursor inside it, or the load fails for that
  // reason instead.
  game.CursorRow = rows;
  game.CursorCol = cols;
  game.FlagsLeft = -2;
  game.AnnounceRow = static_cast<std::int16_t>(rows + 1);  // a row scan leaves it on the ring
  game.AnnounceCol = 0;
  game.StartTime = 754.5f;
  // Both junk values lie outside what a load accepts (0..12 for a cell, 0..1 for a mine), so one
  // that leaked into the text would make the load fail rather than pass unseen.
  for (auto& row : game.Board)
    row.fill(99);
  for (auto& row : game.MineMap)
    row.fill(7);
  // n counts the cells row by row. On a 2 x 3 field the board holds 0 to 5 and the mine map 1, 0,
  // 0, 1, 0, 0; a field needs at least 13 cells to show all the codes.
  int n = 0;
  for (std::size_t r = 1; r <= static_cast<std::size_t>(rows); ++r) {
    for (std::size_t c = 1; c <= static_cast<std::size_t>(cols); ++c, ++n) {
      game.Board[r][c] = static_cast<std::int16_t>(n % 13);
      game.MineMap[r][c] = static_cast<std::int16_t>(n % 3 == 0);
    }
  }
  return game;
}

// Walks the whole grid, not just the field: outside the field a loaded board must hold CellEdge
// and its mine map 0, whatever junk the saved game had there. The sizes are compared first because
// they decide which cells count as inside. A failed ASSERT leaves only this function, and the
// calling test goes on.
void ExpectSameField(const SavedGame& loaded, const SavedGame& saved) {
  ASSERT_EQ(loaded.Rows, saved.Rows);
  ASSERT_EQ(loaded.Cols, saved.Cols);
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridCols; ++c) {
      const auto R = static_cast<std::size_t>(r), C = static_cast<std::size_t>(c);
      const bool inField = r >= 1 && r <= saved.Rows && c >= 1 && c <= saved.Cols;
      EXPECT_EQ(loaded.Board[R][C], inField ? saved.Board[R][C] : CellEdge) << r << "," << c;
      EXPECT_EQ(loaded.MineMap[R][C], inField ? saved.MineMap[R][C] : 0) << r << "," << c;
    }
  }
}

// Changes only the first match, so `from` must be long enough to hit the intended value: "2,3,2"
// matches at the start of the record, while "-2,3,0" picks out FlagsLeft and the two announce
// values. ASSERT cannot be used in a function that returns a value; if nothing matches, the EXPECT
// reports it and replace then throws out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// The text with its line `index` (0 is the game record) replaced; `line` includes its end.
std::string WithLine(const std::string& text, int index, const std::string& line) {
  // Skips `index` line feeds. In the 2 x 3 text the record takes 22 bytes, so index 1 starts at 22
  // and ends at 27. The line must exist: past the last line feed find gives npos, and npos + 1
  // wraps to 0.
  std::size_t start = 0;
  for (int i = 0; i < index; ++i)
    start = text.find('\n', start) + 1;
  const std::size_t end = text.find('\n', start) + 1;
  return text.substr(0, start) + line + text.substr(end);
}

TEST(SavedGameParse, RoundTripGivesBackEveryField) {
  // The announce position may be any 16-bit value, even off the grid, unlike the cursor. The time
  // has a separate expected value because the text carries only seven digits.
  const struct {
    std::int16_t rows, cols, flagsLeft, announceRow, announceCol;
    float startTime, loadedTime;
  } rows[] = {
      {8, 8, 9, 3, 5, 754.5f, 754.5f},
      {11, 15, -2, 12, 0, 86399.99f, 86399.99f},
      {11, 39, 80, -32768, 32767, 1234.5678f, 1234.568f},  // rounded to 7 digits
      {1, 1, -32768, 0, 0, 0.25f, 0.25f},
      {11, 1, 32767, 1, 1, -4.0f, -4.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.rows) + "x" + std::to_string(row.cols));
    SavedGame saved = GameInPlay(row.rows, row.cols);
    saved.FlagsLeft = row.flagsLeft;
    saved.AnnounceRow = row.announceRow;
    saved.AnnounceCol = row.announceCol;
    saved.StartTime = row.startTime;
    const std::string text = FormatSavedGame(saved);
    const auto loaded = ParseSavedGame(text);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded->CursorRow, saved.CursorRow);
    EXPECT_EQ(loaded->CursorCol, saved.CursorCol);
    EXPECT_EQ(loaded->FlagsLeft, row.flagsLeft);
    EXPECT_EQ(loaded->AnnounceRow, row.announceRow);
    EXPECT_EQ(loaded->AnnounceCol, row.announceCol);
    EXPECT_EQ(loaded->StartTime, row.loadedTime);
    ExpectSameField(*loaded, saved);
    // Formatting the loaded game must give the same text, so rounding of the time happens once and
    // does not drift over repeated saves.
    EXPECT_EQ(FormatSavedGame(*loaded), text);
  }
}

// Other ways of writing the same file that cost nothing to accept.
TEST(SavedGameParse, AcceptsHarmlessVariations) {
  const SavedGame saved = GameInPlay(2, 3);
  const std::string text = FormatSavedGame(saved);
  // Dropping each CR leaves lines that end in LF alone.
  std::string lfOnly;
  for (char c : text)
    if (c != '\r') lfOnly += c;
  const struct {
    const char* what;
    std::string text;
    float startTime;
  } rows[] = {
      {"as written", text, 754.5f},
      {"LF line ends", lfOnly, 754.5f},
      {"white space after the end", text + "\r\n\r\n \t\n", 754.5f},
      {"spaces around the record's values", Replaced(text, "2,3,2", " 2 , 3,  2"), 754.5f},
      {"spaces around a cell value", WithLine(text, 1, "    0\r\n"), 754.5f},
      {"plus signs and leading zeros", Replaced(text, "2,3,2,3,-2", "+2,003,+02,3,-0002"), 754.5f},
      {"no digit before the point", Replaced(text, "754.5", ".25"), 0.25f},
      {"no digit after the point", Replaced(text, "754.5", "754."), 754.0f},
      {"an exponent", Replaced(text, "754.5", "7.545E+2"), 754.5f},
      {"a plus sign on the time", Replaced(text, "754.5", "+754.5"), 754.5f},
      {"many digits", Replaced(text, "754.5", "754.50000000000000000000001"), 754.5f},
  };
  // The start time is the only value that differs between rows: ".25" loads as 0.25 and "754." as
  // 754, while the field must come back unchanged in each.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto loaded = ParseSavedGame(row.text);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded->CursorRow, 2);
    EXPECT_EQ(loaded->FlagsLeft, -2);
    EXPECT_EQ(loaded->StartTime, row.startTime);
    ExpectSameField(*loaded, saved);
  }
}

TEST(SavedGameParse, RejectsDamagedFilesAsAWhole) {
  const std::string text = FormatSavedGame(GameInPlay(2, 3));  // 13 lines
  // Two sizes to swap headers between. The 11 x 15 text has 330 lines after the record and the 8 x
  // 8 text 128, so a swapped header asks for too few or too many. The cursor in the swapped header
  // stays inside the field, leaving the line count as the fault.
  const std::string big = FormatSavedGame(GameInPlay(11, 15));
  const std::string small = FormatSavedGame(GameInPlay(8, 8));
  const std::string record = "2,3,2,3,-2,3,0,754.5\r\n";
  // Pins the record's exact text, since `cells` is cut off by its length.
  ASSERT_EQ(text.substr(0, record.size()), record);
  const std::string cells = text.substr(record.size());
  // The opposite of LF alone: without line feeds the text has no line end the parser accepts.
  std::string crOnly;
  for (char c : text)
    if (c != '\n') crOnly += c;
  // With WithLine, indexes 1 to 6 are the cells and 7 to 12 the mines, so the bad values at 1, 6,
  // 7 and 12 sit at the ends of the two blocks. The text with a NUL is built with its length, 6,
  // because a plain literal would stop at the NUL.
  const struct {
    const char* what;
    std::string text;
  } rows[] = {
      {"empty file", ""},
      {"record only", record},
      {"one cell missing", text.substr(0, text.rfind(" 0 \r\n"))},
      {"mine map missing", record + cells.substr(0, cells.size() / 2)},
      {"no line end after the last value", text.substr(0, text.size() - 2)},
      {"smaller header than cells", Replaced(big, "11,15,11,15", "8,8,8,8")},
      {"bigger header than cells", Replaced(small, "8,8,8,8", "11,15,8,8")},
      {"letter in a size", Replaced(text, "2,3,2", "2,x,2")},
      {"letter in the time", Replaced(text, "754.5", "75a.5")},
      {"letter in a cell", WithLine(text, 2, " 1O \r\n")},
      {"NUL in a cell", WithLine(text, 2, std::string(" 1\0 \r\n", 6))},
      {"decimal in an integer", Replaced(text, "2,3,2", "2,3.0,2")},
      {"40000 in FlagsLeft", Replaced(text, "-2,3,0", "40000,3,0")},
      {"32768 in AnnounceRow", Replaced(text, "-2,3,0", "-2,32768,0")},
      {"-32769 in AnnounceCol", Replaced(text, "-2,3,0", "-2,3,-32769")},
      {"twenty digits", Replaced(text, "-2,3,0", "-2,3,99999999999999999999")},
      {"Rows 0", Replaced(text, "2,3,2,3", "0,3,2,3")},
      {"Rows 12", Replaced(big, "11,15,11,15", "12,15,11,15")},
      {"Rows -1", Replaced(text, "2,3,2,3", "-1,3,2,3")},
      {"Cols 0", Replaced(text, "2,3,2,3", "2,0,2,3")},
      {"Cols 40", Replaced(big, "11,15,11,15", "11,40,11,15")},
      {"cursor row 0", Replaced(text, "2,3,2,3", "2,3,0,3")},
      {"cursor row beyond the field", Replaced(text, "2,3,2,3", "2,3,3,3")},
      {"cursor column 0", Replaced(text, "2,3,2,3", "2,3,2,0")},
      {"cursor column beyond the field", Replaced(text, "2,3,2,3", "2,3,2,4")},
      {"cell code 13", WithLine(text, 1, " 13 \r\n")},
      {"cell code -1 inside the field", WithLine(text, 6, "-1 \r\n")},
      {"mine 2", WithLine(text, 7, " 2 \r\n")},
      {"mine -1", WithLine(text, 12, "-1 \r\n")},
      {"time nan", Replaced(text, "754.5", "nan")},
      {"time inf", Replaced(text, "754.5", "inf")},
      {"time -inf", Replaced(text, "754.5", "-inf")},
      {"time beyond the float range", Replaced(text, "754.5", "1e39")},
      {"time in hexadecimal", Replaced(text, "754.5", "0x2f2")},
      {"time missing", Replaced(text, ",754.5", ",")},
      {"time with two points", Replaced(text, "754.5", "754.5.1")},
      {"time with two signs", Replaced(text, "754.5", "+-754.5")},
      {"time with an empty exponent", Replaced(text, "754.5", "754.5e")},
      {"seven values", Replaced(text, "3,0,754.5", "3,754.5")},
      {"nine values", Replaced(text, "754.5", "754.5,1")},
      {"two commas", Replaced(text, "2,3,2", "2,,3,2")},
      {"spaces for commas", Replaced(text, "2,3,2,3,-2,3,0,", "2 3 2 3 -2 3 0 ")},
      {"two values on a cell line", WithLine(text, 3, " 10 10 \r\n")},
      {"empty line among the cells", WithLine(text, 3, "\r\n")},
      {"lone CR line ends", crOnly},
      {"garbage after the end", text + "x"},
      {"another cell after the end", text + " 0 \r\n"},
      {"end-of-file byte after the end", text + "\x1a"},
  };
  for (const auto& row : rows)
    EXPECT_FALSE(ParseSavedGame(row.text).ok()) << row.what;
}

TEST(SavedGameParse, TheReasonSaysWhereTheFileIsDamaged) {
  const std::string text = FormatSavedGame(GameInPlay(2, 3));  // 13 lines: 6 cells, 6 mines
  const struct {
    std::string text;
    std::string reason;
  } rows[] = {
      {"", "line 1: not a 16-bit whole number followed by a comma"},
      {Replaced(text, "754.5", "nan"), "line 1: not a finite start time ending the line"},
      {Replaced(text, "2,3,2,3", "2,3,3,3"),
       "the field is not 1..11 x 1..39 with the cursor on it"},
      {WithLine(text, 1, " 13 \r\n"), "line 2: not a line holding one cell of 0..12"},
      {WithLine(text, 7, " 2 \r\n"), "line 8: not a line holding one cell of 0..1"},
      {text + " 0 \r\n", "line 14: more after the last mine"},
  };
  for (const auto& row : rows) {
    const auto loaded = ParseSavedGame(row.text);
    ASSERT_FALSE(loaded.ok()) << row.reason;
    EXPECT_EQ(loaded.reason(), "damaged saved game: " + row.reason);
  }
}

TEST(SavedGameParse, RejectsEveryCutOfTheFile) {
  const std::string text = FormatSavedGame(GameInPlay(3, 4));
  // The whole text must load first, or the rejections below would prove nothing about the cuts.
  ASSERT_TRUE(ParseSavedGame(text).ok());
  // Goes from the empty text up to one byte short of the full one, where only the final LF is
  // missing.
  for (std::size_t length = 0; length < text.size(); ++length)
    EXPECT_FALSE(ParseSavedGame(text.substr(0, length)).ok()) << length;
}

// Random damage never breaks the parser (the sanitizers watch for it), and whatever it does
// accept keeps every index inside the grid.
TEST(SavedGameParse, AcceptedFilesAlwaysKeepTheBounds) {
  // The largest field, so that accepted files use the grid up to its highest indexes.
  const std::string text = FormatSavedGame(GameInPlay(11, 39));
  // Mostly characters the format itself uses, so that some damaged texts still parse and reach the
  // checks below.
  const std::string alphabet = "0123456789 ,-+.eE\r\n\tx";
  // A fixed seed gives the same sequence on each run, so a failing trial can be repeated.
  std::mt19937 random(12345);
  for (int trial = 0; trial < 3000; ++trial) {
    // One trial in four also cuts the text, to between 1 byte and its full length. It must not
    // become empty, since the edits take a remainder by its size.
    std::string damaged = trial % 4 == 0 ? text.substr(0, 1 + random() % text.size()) : text;
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
      const std::size_t at = random() % damaged.size();
      damaged[at] = alphabet[random() % alphabet.size()];
    }
    const auto loaded = ParseSavedGame(damaged);
    // A rejection is a fine outcome here; only accepted games have bounds to keep.
    if (!loaded) continue;
    // The size is checked before the loops below use it as an index limit. The cursor is held to
    // the loaded size, not to 11 x 39: a record damaged to " 1,39,11,39" has one row and a cursor
    // on row 11, and must not be accepted.
    ASSERT_GE(loaded->Rows, 1);
    ASSERT_LE(loaded->Rows, 11);
    ASSERT_GE(loaded->Cols, 1);
    ASSERT_LE(loaded->Cols, 39);
    ASSERT_GE(loaded->CursorRow, 1);
    ASSERT_LE(loaded->CursorRow, loaded->Rows);
    ASSERT_GE(loaded->CursorCol, 1);
    ASSERT_LE(loaded->CursorCol, loaded->Cols);
    for (int r = 1; r <= loaded->Rows; ++r) {
      for (int c = 1; c <= loaded->Cols; ++c) {
        const auto R = static_cast<std::size_t>(r), C = static_cast<std::size_t>(c);
        ASSERT_GE(loaded->Board[R][C], CellClear);
        ASSERT_LE(loaded->Board[R][C], CellBomb);
        ASSERT_TRUE(loaded->MineMap[R][C] == 0 || loaded->MineMap[R][C] == 1);
      }
    }
  }
}

}  // namespace
}  // namespace tripfield
