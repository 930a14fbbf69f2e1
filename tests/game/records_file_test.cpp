/*
 * Checks the records of each board as text, and as counts and best times in memory. History feeds
 * FormatRecords, whose text goes through ParseRecords and must give the same records and the same
 * text again; a table then tries texts that are taken or refused. AddFinishedGame gets a run of
 * games on one board, each step building on what the last one left. RecordBoardOf ties a board's
 * size and mines to its index in Boards.
 */
#include "game/records_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tripfield {
namespace {

// A player's history: counts on two boards, helped games, best times with ties.
Records History() {
  Records records;
  // Boards[0] is small, [1] medium and [2] large; medium is left unset and must still be written,
  // with zero counts. The two times of 125 differ in date, so a round trip that swapped them would
  // show.
  records.Boards[0] = {.Won = 12,
                       .Lost = 30,
                       .HelpedWon = 2,
                       .HelpedLost = 1,
                       .Best = {{125, "2026-12-19"}, {125, "2026-12-20"}, {301, "2025-01-02"}}};
  // Both ends of the ranges: 999,999,999 is the largest count that is read back, as one more is
  // refused below, and 0 is a time like another, not a missing one.
  records.Boards[2] = {.Won = 1, .Lost = 999'999'999, .Best = {{0, "2026-02-28"}}};
  return records;
}

TEST(RecordsFile, IsOneLineAFactUnderACommentAndReadsBackAsWritten) {
  const std::string text = FormatRecords(History());
  // Leaves out the first line, whose wording is free; only its # is checked below.
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            "small won 12\nsmall lost 30\nsmall helped-won 2\nsmall helped-lost 1\n"
            "small best 125 2026-12-19\nsmall best 125 2026-12-20\nsmall best 301 2025-01-02\n"
            "medium won 0\nmedium lost 0\nmedium helped-won 0\nmedium helped-lost 0\n"
            "large won 1\nlarge lost 999999999\nlarge helped-won 0\nlarge helped-lost 0\n"
            "large best 0 2026-02-28\n");
  EXPECT_TRUE(text.starts_with("# "));
  const Result<Records> read = ParseRecords(text);
  ASSERT_TRUE(read) << read.reason();
  EXPECT_EQ(*read, History());
  EXPECT_EQ(FormatRecords(*read), text);
  EXPECT_EQ(FormatRecords(*ParseRecords(FormatRecords(Records{}))), FormatRecords(Records{}));
}

// A file is the player's to edit, or another program's to spoil: what is taken as it is meant,
// and what refuses the whole file.
TEST(RecordsFile, HandEditedAndHostileTextIsReadOrRefusedAsAWhole) {
  // Five times, the most a board may have in the file: read as they stand, refused once a case
  // adds a sixth.
  const std::string six =
      "small best 1 2026-01-01\nsmall best 2 2026-01-01\n"
      "small best 3 2026-01-01\nsmall best 4 2026-01-01\n"
      "small best 5 2026-01-01\n";
  // Refused cases leave small unset, as it is not compared then. The NUL case gives a length of 12
  // because a plain literal would end at the NUL.
  const struct {
    const char* name;
    std::string text;
    bool read;
    BoardRecords small{};
  } cases[] = {
      {"empty", "", true},
      {"comments, blank lines, Windows line ends, tabs",
       "# mine\r\n\r\n  \t\n\tsmall\twon  3\r\n  # more\nsmall lost 4",
       true,
       {.Won = 3, .Lost = 4}},
      {"times out of order are sorted, equal ones keep their order",
       "small best 90 2026-03-01\nsmall best 20 2026-03-02\nsmall best 90 2026-03-03\n",
       true,
       {.Best = {{20, "2026-03-02"}, {90, "2026-03-01"}, {90, "2026-03-03"}}}},
      {"five times",
       six,
       true,
       {.Best = {{1, "2026-01-01"},
                 {2, "2026-01-01"},
                 {3, "2026-01-01"},
                 {4, "2026-01-01"},
                 {5, "2026-01-01"}}}},
      {"leading zeros", "small won 007\n", true, {.Won = 7}},
      {"six times", six + "small best 6 2026-01-01\n", false},
      {"an unknown board", "huge won 1\n", false},
      {"a board name in capitals", "Small won 1\n", false},
      {"an unknown word", "small draws 1\n", false},
      {"a board alone", "small\n", false},
      {"a count given twice", "small won 1\nsmall won 2\n", false},
      {"a negative count", "small lost -1\n", false},
      {"a signed count", "small lost +1\n", false},
      {"a count past the largest", "small won 1000000000\n", false},
      {"a count with a fraction", "small won 1.5\n", false},
      {"a count in hexadecimal", "small won 0x10\n", false},
      {"two counts", "small won 1 2\n", false},
      {"no count", "small won\n", false},
      {"a comment after a count", "small won 1 # mine\n", false},
      {"a time past the largest", "small best 1000000 2026-01-01\n", false},
      {"a time with no date", "small best 12\n", false},
      {"a negative time", "small best -12 2026-01-01\n", false},
      {"a date with month 13", "small best 12 2026-13-01\n", false},
      {"a date with day 0", "small best 12 2026-01-00\n", false},
      {"a date without its zeros", "small best 12 2026-1-1\n", false},
      {"a date with slashes", "small best 12 2026/01/01\n", false},
      {"a NUL byte in a word", std::string("small won\0 1\n", 12), false},
      {"bytes that are not text", "\xff\xfe\x00\x01", false},
  };
  for (const auto& c : cases) {
    const Result<Records> read = ParseRecords(c.text);
    EXPECT_EQ(read.ok(), c.read) << c.name;
    // A refused text has no records to look at, so values are compared only when the text was read
    // and should have been.
    if (read && c.read) {
      EXPECT_EQ(read->Boards[0], c.small) << c.name;
    }
    if (!read) {
      EXPECT_TRUE(read.reason().starts_with("line ")) << c.name << ": " << read.reason();
    }
  }
}

TEST(RecordsFile, AFinishedGameCountsAndOnlyAFasterUnhelpedWinIsANewBestTime) {
  BoardRecords board{.Best = {{100, "d1"}}};
  // Halves go to the even second: 99.5 becomes 100, a tie that goes after d1 and is no new best,
  // while 98.5 becomes 98 and beats 100.
  const struct {
    const char* name;
    FinishedGame game;
    bool best;
    std::vector<BestTime> times;  // after the game
  } steps[] = {
      {"a slower win",
       {.Won = true, .Seconds = 130.4f, .Date = "d2"},
       false,
       {{100, "d1"}, {130, "d2"}}},
      {"a win in as long: after the earlier one",
       {.Won = true, .Seconds = 99.5f, .Date = "d3"},
       false,
       {{100, "d1"}, {100, "d3"}, {130, "d2"}}},
      {"half a second rounds to even, as the time is said",
       {.Won = true, .Seconds = 98.5f, .Date = "d4"},
       true,
       {{98, "d4"}, {100, "d1"}, {100, "d3"}, {130, "d2"}}},
      {"a faster win with hints",
       {.Won = true, .Helped = true, .Seconds = 5, .Date = "h"},
       false,
       {{98, "d4"}, {100, "d1"}, {100, "d3"}, {130, "d2"}}},
      {"a loss",
       {.Won = false, .Seconds = 1, .Date = "l"},
       false,
       {{98, "d4"}, {100, "d1"}, {100, "d3"}, {130, "d2"}}},
      {"a time below zero (status reports) is no time",
       {.Won = true, .Seconds = -3, .Date = "n"},
       false,
       {{98, "d4"}, {100, "d1"}, {100, "d3"}, {130, "d2"}}},
      {"a fifth time",
       {.Won = true, .Seconds = 200, .Date = "d5"},
       false,
       {{98, "d4"}, {100, "d1"}, {100, "d3"}, {130, "d2"}, {200, "d5"}}},
      {"a sixth: the slowest goes",
       {.Won = true, .Seconds = 97, .Date = "d6"},
       true,
       {{97, "d6"}, {98, "d4"}, {100, "d1"}, {100, "d3"}, {130, "d2"}}},
      {"slower than all five: none kept",
       {.Won = true, .Seconds = 500, .Date = "d7"},
       false,
       {{97, "d6"}, {98, "d4"}, {100, "d1"}, {100, "d3"}, {130, "d2"}}},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(AddFinishedGame(board, step.game), step.best) << step.name;
    EXPECT_EQ(board.Best, step.times) << step.name;
  }
  // Nine steps less the loss and the helped win leave seven: a win counts even when its time is
  // below zero or too slow to be kept.
  EXPECT_EQ(board.Won, 7);
  EXPECT_EQ(board.Lost, 1);
  EXPECT_EQ(board.HelpedWon, 1);

  BoardRecords empty;
  EXPECT_TRUE(AddFinishedGame(empty, {.Won = true, .Seconds = 400, .Date = "d"}))
      << "the first time of a board is its best";
  // One more would make a count that ParseRecords refuses, and with it the whole file.
  BoardRecords full{.Lost = RecordsMaxCount};
  AddFinishedGame(full, {.Won = false});
  EXPECT_EQ(full.Lost, RecordsMaxCount) << "a count stops at the largest the file holds";
}

TEST(RecordsFile, OnlyTheMenusBoardsHaveRecords) {
  // The fourth number differs in these three and does not change the answer; rows, columns and
  // mines decide it.
  EXPECT_EQ(RecordBoardOf({8, 8, 10, 0}), 0u);
  EXPECT_EQ(RecordBoardOf({11, 15, 27, 3}), 1u);
  EXPECT_EQ(RecordBoardOf({11, 39, 80, -2}), 2u);
  // One mine fewer than the large board, then small rows with medium columns and mines: a near
  // match gives no board.
  EXPECT_EQ(RecordBoardOf({11, 39, 79, 0}), std::nullopt);  // a saved game may hold any
  EXPECT_EQ(RecordBoardOf({8, 15, 27, 0}), std::nullopt);
}

}  // namespace
}  // namespace tripfield
