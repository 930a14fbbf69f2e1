#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/saved_game.h"
#include "tests/support/fresh_saved_game.h"

namespace tripfield {
namespace {

std::size_t CountLines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(SavedGameFormat, SmallGameByteForByte) {
  SavedGame game = testing::FreshSavedGame(2, 3);
  game.CursorRow = 2;
  game.CursorCol = 3;
  game.FlagsLeft = -1;
  game.AnnounceRow = 2;
  game.AnnounceCol = 4;
  game.StartTime = 754.5f;
  game.Board[1] = {7, 10, 9, 0, 7};  // column 0 and the ring beyond the field are not written
  game.Board[2] = {7, 12, 11, 3, 7};
  game.Board[3] = {7, 7, 7, 7, 7};
  game.MineMap[1] = {1, 0, 1, 0, 1};
  game.MineMap[2] = {1, 1, 0, 0, 1};

  EXPECT_EQ(FormatSavedGame(game),
            "2,3,2,3,-1,2,4,754.5\r\n"
            " 10 \r\n 9 \r\n 0 \r\n 12 \r\n 11 \r\n 3 \r\n"
            " 0 \r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n");
}

TEST(SavedGameFormat, CellLinesInPrintForm) {
  const struct {
    std::int16_t value;
    const char* line;
  } rows[] = {{0, " 0 \r\n"},   {10, " 10 \r\n"},        {-1, "-1 \r\n"},
              {12, " 12 \r\n"}, {-32768, "-32768 \r\n"}, {32767, " 32767 \r\n"}};
  for (const auto& row : rows) {
    SavedGame game = testing::FreshSavedGame(1, 1);
    game.Board[1][1] = row.value;
    const std::string text = FormatSavedGame(game);
    const std::string board = text.substr(text.find('\n') + 1);
    EXPECT_EQ(board, std::string(row.line) + " 0 \r\n") << row.value;
  }
}

TEST(SavedGameFormat, LinesOfTheThreeBoards) {
  // The 8 x 8 game saved with the cursor on row 3, column 5, one flag placed there.
  SavedGame small = testing::FreshSavedGame(8, 8);
  small.CursorRow = small.AnnounceRow = 3;
  small.CursorCol = small.AnnounceCol = 5;
  small.FlagsLeft = 9;
  small.StartTime = 754.5f;
  small.Board[3][5] = CellFlagged;
  small.MineMap[3][5] = 1;
  const std::string text = FormatSavedGame(small);
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "8,8,3,5,9,3,5,754.5\r\n");
  EXPECT_EQ(CountLines(text), 129u);
  // Every line ends with CR LF.
  EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r')), 129u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // Line 1 + (3 - 1) * 8 + 5 of the board, and the same cell of the mine map 64 lines on.
  std::size_t at = 0;
  for (int line = 1; line < 1 + 2 * 8 + 5; ++line)
    at = text.find('\n', at) + 1;
  EXPECT_EQ(text.substr(at, 5), " 9 \r\n");
  for (int line = 0; line < 64; ++line)
    at = text.find('\n', at) + 1;
  EXPECT_EQ(text.substr(at, 5), " 1 \r\n");

  EXPECT_EQ(CountLines(FormatSavedGame(testing::FreshSavedGame(11, 15))), 1u + 2 * 165);
  EXPECT_EQ(CountLines(FormatSavedGame(testing::FreshSavedGame(11, 39))), 859u);
}

TEST(SavedGameFormat, StartTimeInShortestFormOfSevenDigits) {
  const struct {
    float value;
    const char* text;
  } rows[] = {
      {754.5f, "754.5"},
      {12, "12"},
      {86399.99f, "86399.99"},  // the float is 86399.9921875
      {86400, "86400"},
      {0.25f, "0.25"},  // a digit before the point
      {0.1f, "0.1"},
      {0.001f, "0.001"},
      {0.00123f, "0.00123"},
      {1e-7f, "0.0000001"},
      {-3.5f, "-3.5"},
      {-0.75f, "-0.75"},
      {12345.67f, "12345.67"},
      {1234.5678f, "1234.568"},  // rounded to 7 digits
      {0.12345678f, "0.1234568"},
      {99999.99f, "99999.99"},
      {999999.94f, "999999.9"},
      {9999999.0f, "9999999"},
      {16777215.0f, "16777220"},  // rounded, yet without exponent
      {123456792.0f, "123456800"},
      {0, "0"},
      {-0.0f, "0"},
      {std::numeric_limits<float>::max(), "340282300000000000000000000000000000000"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(FormatStartTime(row.value), row.text) << row.value;
}

// What every StartTime becomes, checked over the whole float range: a plain decimal of at most
// 7 significant digits that a load reads back to the same value whenever 7 digits can carry
// it, and otherwise to a value within the rounding of the seventh digit.
TEST(SavedGameFormat, StartTimeReadsBackOverTheWholeRange) {
  SavedGame game = testing::FreshSavedGame(1, 1);
  std::uint32_t checked = 0;
  for (std::uint64_t bits = 1; bits < 0x7f800000u; bits += 40009u) {
    for (const float value : {std::bit_cast<float>(static_cast<std::uint32_t>(bits)),
                              -std::bit_cast<float>(static_cast<std::uint32_t>(bits))}) {
      const std::string text = FormatStartTime(value);
      ASSERT_EQ(text.find_first_not_of("-.0123456789"), std::string::npos) << text;
      const auto firstDigit = text.find_first_of("123456789");
      const auto lastDigit = text.find_last_of("123456789");
      const auto point = text.find('.');
      const auto significant =
          lastDigit - firstDigit + 1 - (point > firstDigit && point < lastDigit ? 1 : 0);
      ASSERT_LE(significant, 7u) << text;
      if (point != std::string::npos) {
        ASSERT_NE(text.back(), '0') << text;
      }

      game.StartTime = value;
      const auto loaded = ParseSavedGame(FormatSavedGame(game));
      ASSERT_TRUE(loaded.ok()) << text;
      if (loaded->StartTime != value) {
        // Only a value that even seven digits cannot carry may come back changed.
        std::array<char, 32> seven{};
        const auto end = std::to_chars(seven.data(), seven.data() + seven.size(), value,
                                       std::chars_format::scientific, 6)
                             .ptr;
        float sevenBack = 0;
        std::from_chars(seven.data(), end, sevenBack);
        ASSERT_NE(sevenBack, value) << text << " reads back changed";
        ASSERT_LE(std::abs(loaded->StartTime - value), std::abs(value) * 6e-7f) << text;
      }
      ASSERT_EQ(FormatStartTime(loaded->StartTime), text);
      ++checked;
    }
  }
  EXPECT_GT(checked, 100000u);
}

}  // namespace
}  // namespace tripfield
