/*
 * Turns the records into text and back, and adds finished games to them. ParseRecords hands each
 * line to ReadLine, which either stores its meaning or answers a complaint; FormatRecords writes
 * the same kinds of line. AddFinishedGame relies on each list of best times being sorted fastest
 * first and no longer than BestTimesKept, and ParseRecords restores that order after reading.
 */
#include "game/records_file.h"

#include <algorithm>
#include <cmath>

#include "platform/text_lines.h"

namespace tripfield {

namespace {

// A name's position is the board's index in MenuBoards and in Records::Boards, so the orders must
// match. The names are also the words in players' files: rename one, and ReadLine refuses the
// files that hold the old word.
constexpr std::array<std::string_view, MenuBoards.size()> BoardNames = {"small", "medium", "large"};

constexpr std::string_view Header =
    "# Orlo Tripfield records: games won and lost on each board, the best times in seconds with "
    "their dates; games with hints or loaded from a save are counted apart (helped)\n";

// The counts of a board line, by their word in the file.
struct CountField {
  std::string_view word;
  std::int32_t BoardRecords::*count;
};
constexpr std::array<CountField, 4> CountFields = {{
    {"won", &BoardRecords::Won},
    {"lost", &BoardRecords::Lost},
    {"helped-won", &BoardRecords::HelpedWon},
    {"helped-lost", &BoardRecords::HelpedLost},
}};
constexpr std::string_view BestWord = "best";

// Stays at the maximum instead of overflowing. RecordsMaxCount must have at most nine digits, or
// ReadLine could not read back what FormatRecords wrote.
void CountUp(std::int32_t& count) {
  if (count < RecordsMaxCount) ++count;
}

// Plain decimal digits, at most `digits` of them.
std::optional<std::int32_t> Digits(std::string_view text, std::size_t digits) {
  // The length test keeps the sum below within 32 bits: callers allow at most nine digits, and
  // 999999999 fits. A sign or a blank is refused, while leading zeros pass, so "042" gives 42.
  if (text.empty() || text.size() > digits) return std::nullopt;
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool IsDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const auto year = Digits(text.substr(0, 4), 4);
  const auto month = Digits(text.substr(5, 2), 2);
  const auto day = Digits(text.substr(8, 2), 2);
  return year && month && day && *month >= 1 && *month <= 12 && *day >= 1 && *day <= 31;
}

// The words are views into the line and last no longer than its text, which is why ReadLine copies
// the date into a string.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    std::size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

// One line's meaning, added to `records`; an empty answer when it is understood.
std::string ReadLine(std::string_view line, Records& records,
                     std::array<std::array<bool, CountFields.size()>, MenuBoards.size()>& given) {
  const std::vector<std::string_view> words = Words(line);
  if (words.empty() || words.front().starts_with('#')) return {};
  const auto board = std::find(BoardNames.begin(), BoardNames.end(), words[0]);
  if (board == BoardNames.end()) return "no such board";
  const auto b = static_cast<std::size_t>(board - BoardNames.begin());
  BoardRecords& record = records.Boards[b];
  if (words.size() < 2) return "nothing after the board";
  if (words[1] == BestWord) {
    if (words.size() != 4) return "a best time is its seconds and its date";
    const auto seconds = Digits(words[2], 6);
    if (!seconds || *seconds > RecordsMaxSeconds) return "the seconds are not a time";
    if (!IsDate(words[3])) return "the date is not YYYY-MM-DD";
    // A list that is too long is refused, not cut short, so RecordsBook leaves such a file as it
    // is.
    if (record.Best.size() == BestTimesKept) return "more than five best times";
    record.Best.push_back({*seconds, std::string(words[3])});
    return {};
  }
  for (std::size_t f = 0; f < CountFields.size(); ++f) {
    if (words[1] != CountFields[f].word) continue;
    if (words.size() != 3) return "a count is one number";
    const auto count = Digits(words[2], 9);
    if (!count) return "the count is not a number";
    // Whether a count was given is noted apart from its value, because 0 is a valid count and
    // could not show that the line had come before.
    if (given[b][f]) return "the count is given twice";
    given[b][f] = true;
    record.*CountFields[f].count = *count;
    return {};
  }
  return "no such record";
}

}  // namespace

std::optional<std::size_t> RecordBoardOf(const GameSize& size) {
  for (std::size_t b = 0; b < MenuBoards.size(); ++b) {
    const BoardChoice& board = MenuBoards[b];
    if (size.Rows == board.Rows && size.Cols == board.Cols && size.Mines == board.Mines) return b;
  }
  return std::nullopt;
}

bool AddFinishedGame(BoardRecords& board, const FinishedGame& game) {
  if (game.Helped) {
    CountUp(game.Won ? board.HelpedWon : board.HelpedLost);
    return false;
  }
  CountUp(game.Won ? board.Won : board.Lost);
  if (!game.Won) return false;
  // Rounded as the win sequence says it, so a best time is the time the player heard.
  const double rounded = std::nearbyint(static_cast<double>(game.Seconds));
  // Put as a negated range so that NaN fails it too. Such a win is still counted but gets no best
  // time, and the cast below only sees values in range.
  if (!(rounded >= 0 && rounded <= RecordsMaxSeconds)) return false;
  const BestTime time{static_cast<std::int32_t>(rounded), game.Date};
  // Decided before the insertion, after which the front could be this very time. An equal time is
  // not a new best.
  const bool best = board.Best.empty() || time.Seconds < board.Best.front().Seconds;
  // An equal time comes after the earlier one: the first to reach it keeps its place.
  const auto at =
      std::upper_bound(board.Best.begin(), board.Best.end(), time,
                       [](const BestTime& a, const BestTime& b) { return a.Seconds < b.Seconds; });
  // With 40, 50, 50, 60, 70 kept, a new 50 goes in after the second 50 and the 70 drops off the
  // end; a new 80 goes in last and is dropped at once.
  board.Best.insert(at, time);
  if (board.Best.size() > BestTimesKept) board.Best.pop_back();
  return best;
}

std::string FormatRecords(const Records& records) {
  std::string text(Header);
  for (std::size_t b = 0; b < records.Boards.size(); ++b) {
    const BoardRecords& record = records.Boards[b];
    const std::string name(BoardNames[b]);
    for (const CountField& field : CountFields) {
      text +=
          name + " " + std::string(field.word) + " " + std::to_string(record.*field.count) + "\n";
    }
    for (const BestTime& time : record.Best)
      text += name + " " + std::string(BestWord) + " " + std::to_string(time.Seconds) + " " +
              time.Date + "\n";
  }
  return text;
}

Result<Records> ParseRecords(std::string_view text) {
  Records records;
  std::array<std::array<bool, CountFields.size()>, MenuBoards.size()> given{};
  const Result<void> read =
      ForEachLine(text, [&](std::string_view line) { return ReadLine(line, records, given); });
  if (!read) return Failure{read.reason()};
  // The file's lines may come in any order, but AddFinishedGame's search and the use of the front
  // as the best time need fastest first. The stable sort leaves equal times in file order, so the
  // earlier one keeps its place.
  for (BoardRecords& record : records.Boards) {
    std::stable_sort(record.Best.begin(), record.Best.end(),
                     [](const BestTime& a, const BestTime& b) { return a.Seconds < b.Seconds; });
  }
  return records;
}

}  // namespace tripfield
