#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board.h"
#include "platform/result.h"

namespace tripfield {

inline constexpr std::size_t BestTimesKept = 5;
// The largest count the file holds; a count stops there.
inline constexpr std::int32_t RecordsMaxCount = 999'999'999;
// Longer than any game: the clock itself goes round in a day.
inline constexpr std::int32_t RecordsMaxSeconds = 999'999;
// Far above any file we write (under 1 KB), so that a huge file is refused unread.
inline constexpr std::size_t RecordsMaxBytes = 16 * 1024;

struct BestTime {
  std::int32_t Seconds = 0;  // as the win sequence says it, rounded to a whole second
  std::string Date{};        // the local date of the win, "YYYY-MM-DD"
  bool operator==(const BestTime&) const = default;
};

struct BoardRecords {
  std::int32_t Won = 0;
  std::int32_t Lost = 0;
  // Games played with hints or loaded from a save: counted here, never a best time.
  std::int32_t HelpedWon = 0;
  std::int32_t HelpedLost = 0;
  std::vector<BestTime> Best{};  // fastest first, at most BestTimesKept
  bool operator==(const BoardRecords&) const = default;
};

// One entry per board of the main menu, in its order.
struct Records {
  std::array<BoardRecords, MenuBoards.size()> Boards{};
  bool operator==(const Records&) const = default;
};

// The menu board a game of this size is played on, by its index; none for any other size (a
// saved game may hold one).
std::optional<std::size_t> RecordBoardOf(const GameSize& size);

struct FinishedGame {
  bool Won = false;
  bool Helped = false;  // hints, or loaded from a save
  float Seconds = 0;    // the time the win sequence said
  std::string Date{};
};

// Counts the game; answers whether its time is the board's best so far (the first time of a
// board is its best too). A helped game, a loss, or a time below zero never is.
bool AddFinishedGame(BoardRecords& board, const FinishedGame& game);

// The file's exact text: a comment line, then every board's counts and best times.
std::string FormatRecords(const Records& records);

// The file's records, or why it is refused (the line, and what is wrong there): an unknown
// board or word, a count that is not plain digits or is above RecordsMaxCount, a count given
// twice, a time above RecordsMaxSeconds, a date not of the form YYYY-MM-DD, or more than
// BestTimesKept times for a board. Lines starting with "#" and blank lines are skipped, a line
// may end in "\r", a count not given is 0, and the times may come in any order. Any input is
// safe and costs time linear in its size.
Result<Records> ParseRecords(std::string_view text);

}  // namespace tripfield
