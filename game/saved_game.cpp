#include "game/saved_game.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace tripfield {

namespace {

constexpr std::string_view LineEnd = "\r\n";

bool SizesFit(std::int16_t rows, std::int16_t cols) {
  return rows >= 1 && rows <= SavedGameMaxRows && cols >= 1 && cols <= SavedGameMaxCols;
}

// The sizes in range, and the cursor inside the field they make.
bool HeadFits(const SavedGame& game) {
  return SizesFit(game.Rows, game.Cols) && game.CursorRow >= 1 && game.CursorRow <= game.Rows &&
         game.CursorCol >= 1 && game.CursorCol <= game.Cols;
}

// The print form of a cell value: a space or "-", the digits, a trailing space.
void AppendCell(std::string& out, std::int16_t value) {
  out += value < 0 ? '-' : ' ';
  out += std::to_string(std::abs(static_cast<int>(value)));
  out += ' ';
  out += LineEnd;
}

// Writes the digits of a decimal d1 d2 ... dn x 10^exponent (d1 before the point) in plain
// notation.
std::string PlainDecimal(bool negative, std::string_view digits, int exponent) {
  std::string out = negative ? "-" : "";
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const auto intDigits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= intDigits) {
    out += digits;
    out.append(intDigits - digits.size(), '0');
    return out;
  }
  out += digits.substr(0, intDigits);
  out += '.';
  out += digits.substr(intDigits);
  return out;
}

// The file's values in order. Lenient where it costs nothing and risks nothing: LF alone ends a
// line as well as CR LF, any number of spaces may stand around a value, and white space
// (spaces, tabs, line ends) may follow the last line. Everything else is as written: line 1
// holds exactly eight values between single commas, every later line exactly one value, and
// every line, the last too, has its line end, so a merged, split or empty line and a file cut
// anywhere are rejected. A lone CR is not a line end. Anything else after the last mine line
// (more values, a stray byte) rejects the file: it is not a file we wrote.
class ValueReader {
 public:
  explicit ValueReader(std::string_view text) : text_(text) {}

  // A value ends at a comma, a space or a line end; leading spaces are skipped.
  std::optional<std::string_view> Value() {
    SkipSpaces();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !EndsValue(text_[pos_]))
      ++pos_;
    if (pos_ == start) return std::nullopt;
    const auto value = text_.substr(start, pos_ - start);
    SkipSpaces();
    return value;
  }

  bool Comma() { return Take(","); }

  bool LineEnd() {
    const bool ended = Take("\n") || Take("\r\n");
    if (ended) ++linesEnded_;
    return ended;
  }

  // Where a failure is: the line being read, from 1.
  std::string Where() const { return "line " + std::to_string(linesEnded_ + 1) + ": "; }

  bool OnlyWhiteSpaceLeft() const {
    return text_.find_first_not_of(" \t\r\n", pos_) == std::string_view::npos;
  }

 private:
  static bool EndsValue(char c) { return c == ',' || c == ' ' || c == '\r' || c == '\n'; }

  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ')
      ++pos_;
  }

  bool Take(std::string_view what) {
    if (text_.substr(pos_, what.size()) != what) return false;
    pos_ += what.size();
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int linesEnded_ = 0;
};

// Decimal digits with an optional sign ("+" accepted, leading zeros too); no point, no
// exponent: an integer field holding "5.0" is damaged, not rounded.
std::optional<std::int16_t> ToInt16(std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  if (i == text.size()) return std::nullopt;
  int value = 0;  // stops growing past 32768, so it cannot overflow
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

// A decimal number: optional sign, digits with an optional point (".25" and "5." too), an
// optional exponent ("7.545e2"). Words such as "inf" or "nan" and hexadecimal forms are not
// numbers here, and a value beyond the float range is refused rather than made infinite.
std::optional<float> ToFloat(std::string_view text) {
  // from_chars takes no "+", so it is dropped here.
  const bool plus = !text.empty() && text[0] == '+';
  if (plus) text.remove_prefix(1);
  std::size_t i = !plus && !text.empty() && text[0] == '-' ? 1 : 0;
  const auto digitsFrom = [&](std::size_t from) {
    std::size_t to = from;
    while (to < text.size() && text[to] >= '0' && text[to] <= '9')
      ++to;
    return to - from;
  };
  std::size_t mantissaDigits = digitsFrom(i);
  i += mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction = digitsFrom(i + 1);
    mantissaDigits += fraction;
    i += 1 + fraction;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponentDigits = digitsFrom(i);
    if (exponentDigits == 0) return std::nullopt;
    i += exponentDigits;
  }
  if (i != text.size()) return std::nullopt;
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// One field of cell lines, row by row, columns inner, each value within the range.
Result<void> ReadField(ValueReader& in, CellGrid& grid, int rows, int cols, CellRange range) {
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      const auto text = in.Value();
      const auto value = text ? ToInt16(*text) : std::nullopt;
      if (!value || *value < range.low || *value > range.high || !in.LineEnd()) {
        return Failure{in.Where() + "not a line holding one cell of " + std::to_string(range.low) +
                       ".." + std::to_string(range.high)};
      }
      grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = *value;
    }
  }
  return {};
}

// Writes each field as the file holds it: the 16-bit values of line 1 each with its comma,
// StartTime ending the line, then one cell a line.
struct FieldWriter {
  std::string& out;
  int rows;
  int cols;

  void operator()(std::int16_t value) const {
    out += std::to_string(value);
    out += ',';
  }
  void operator()(float value) const {
    out += FormatStartTime(value);
    out += LineEnd;
  }
  void operator()(const CellGrid& grid, CellRange) const {
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c)
        AppendCell(out, grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
  }
};

// Reads each field as FieldWriter writes it; after the first failure it reads nothing more.
struct FieldReader {
  ValueReader& in;
  SavedGame& game;
  Result<void> read = {};

  void operator()(std::int16_t& value) {
    if (!read) return;
    const auto field = in.Value();
    const auto number = field ? ToInt16(*field) : std::nullopt;
    if (!number || !in.Comma()) {
      read = Failure{in.Where() + "not a 16-bit whole number followed by a comma"};
      return;
    }
    value = *number;
  }
  void operator()(float& value) {
    if (!read) return;
    const auto field = in.Value();
    const auto number = field ? ToFloat(*field) : std::nullopt;
    if (!number || !in.LineEnd()) {
      read = Failure{in.Where() + "not a finite start time ending the line"};
      return;
    }
    value = *number;
  }
  void operator()(CellGrid& grid, CellRange range) {
    if (!read) return;
    // Checked before any cell is read: the sizes bound every index and all the work.
    if (!HeadFits(game)) {
      read = Failure{"the field is not 1..11 x 1..39 with the cursor on it"};
      return;
    }
    read = ReadField(in, grid, game.Rows, game.Cols, range);
  }
};

}  // namespace

std::string FormatStartTime(float value) {
  if (!std::isfinite(value) || value == 0) return "0";
  // Scientific form "d.ddddde+XX" is the one to_chars rounds to a chosen number of
  // significant digits; the plain form is built from its digits and exponent.
  std::array<char, 32> buffer{};
  std::string_view text;
  for (int precision = 0; precision < 7; ++precision) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, precision);
    text = std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    float back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back, std::chars_format::scientific);
    if (back == value) break;
  }
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const auto e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  int exponent = 0;
  const auto expText = text.substr(e + 1);
  const auto* expStart = expText.data() + (expText.front() == '+' ? 1 : 0);
  std::from_chars(expStart, expText.data() + expText.size(), exponent);
  return PlainDecimal(negative, digits, exponent);
}

std::string FormatSavedGame(const SavedGame& game) {
  assert(SizesFit(game.Rows, game.Cols) && "a saved game holds a field of 1..11 x 1..39");
  // Never reach beyond the grid, even when the assertion is compiled out.
  const int rows = std::clamp<int>(game.Rows, 0, GridRows - 1);
  const int cols = std::clamp<int>(game.Cols, 0, GridCols - 1);

  std::string out;
  out.reserve(64 + static_cast<std::size_t>(rows * cols) * 11);
  ForEachSavedGameField(FieldWriter{out, rows, cols}, game);
  return out;
}

Result<SavedGame> ParseSavedGame(std::string_view text) {
  ValueReader in(text);
  SavedGame game;
  for (auto& row : game.Board)
    row.fill(CellEdge);
  FieldReader reader{in, game};
  ForEachSavedGameField(reader, game);
  if (!reader.read) return Failure{"damaged saved game: " + reader.read.reason()};
  if (!in.OnlyWhiteSpaceLeft()) {
    return Failure{"damaged saved game: " + in.Where() + "more after the last mine"};
  }
  return game;
}

}  // namespace tripfield
