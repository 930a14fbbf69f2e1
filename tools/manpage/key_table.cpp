/*
 * Finds the key section of a README and reads its simple Markdown in two ways, as roff text and as
 * plain rows. Both readers take their lines from KeysSection, trim each one and let IsTitle, Cells
 * and IsKeyRow decide what it is, so they agree on what counts as a key. The helpers pass views
 * into the caller's text, which has to outlive them; the results are strings of their own.
 */
#include "tools/manpage/key_table.h"

#include <cstddef>

namespace tripfield {

namespace {

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A newline ends a line and does not open another: "a\n" gives one line, "a\n\nb" gives three, the
// middle one empty.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The cells of "| a | b |"; nothing for a line that is no table row.
std::vector<std::string_view> Cells(std::string_view line) {
  std::vector<std::string_view> cells;
  if (line.size() < 2 || line.front() != '|' || line.back() != '|') return cells;
  // Dropping the outer bars first keeps them from giving empty cells: "| F1 | Help |" becomes " F1
  // | Help ", which splits into F1 and Help.
  line = line.substr(1, line.size() - 2);
  while (true) {
    const std::size_t bar = line.find('|');
    cells.push_back(Trim(line.substr(0, bar)));
    if (bar == std::string_view::npos) break;
    line.remove_prefix(bar + 1);
  }
  return cells;
}

// True for a row like |---|:-:| and also when the cells are empty, so a blank row is no key row
// either.
bool IsRule(const std::vector<std::string_view>& cells) {
  for (std::string_view cell : cells) {
    if (cell.find_first_not_of("-: ") != std::string_view::npos) return false;
  }
  return true;
}

bool IsKeyRow(const std::vector<std::string_view>& cells) {
  return cells.size() == 2 && !IsRule(cells) && !(cells[0] == "Key" && cells[1] == "Does");
}

// The lines of the "## Keys" section, up to the next "## " heading; nothing when it is missing.
std::optional<std::vector<std::string_view>> KeysSection(std::string_view readme) {
  const std::vector<std::string_view> lines = Lines(readme);
  std::size_t line = 0;
  while (line < lines.size() && Trim(lines[line]) != "## Keys")
    ++line;
  if (line == lines.size()) return std::nullopt;
  std::size_t end = ++line;
  while (end < lines.size() && !lines[end].starts_with("## "))
    ++end;
  return std::vector<std::string_view>(lines.begin() + static_cast<std::ptrdiff_t>(line),
                                       lines.begin() + static_cast<std::ptrdiff_t>(end));
}

bool IsTitle(std::string_view text) {
  return text.starts_with("**") && text.find("**", 2) != std::string_view::npos;
}

}  // namespace

std::string RoffText(std::string_view markdown) {
  std::string out;
  bool code = false;
  bool bold = false;
  for (std::size_t i = 0; i < markdown.size(); ++i) {
    const char c = markdown[i];
    if (c == '\\') {
      out += "\\e";
    } else if (c == '`') {
      // Both kinds of mark toggle, and closing either goes back to the roman font.
      out += (code = !code) ? "\\fI" : "\\fR";
    } else if (c == '*' && i + 1 < markdown.size() && markdown[i + 1] == '*') {
      out += (bold = !bold) ? "\\fB" : "\\fR";
      ++i;
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // Roff takes a line that starts with a dot or a quote for a request; \& prints nothing and moves
  // that character off the first place.
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}

std::optional<std::string> KeysAsManPage(std::string_view readme) {
  const auto section = KeysSection(readme);
  if (!section) return std::nullopt;
  std::string out;
  for (std::string_view line : *section) {
    const std::string_view text = Trim(line);
    const std::vector<std::string_view> cells = Cells(text);
    if (text.empty()) {
      out += ".PP\n";
    } else if (IsTitle(text)) {
      const std::size_t end = text.find("**", 2);
      out += ".SS \"" + RoffText(text.substr(2, end - 2)) + "\"\n";
      if (const std::string_view rest = Trim(text.substr(end + 2)); !rest.empty())
        out += RoffText(rest) + "\n";
    } else if (cells.size() == 2) {
      // Column heads and the rule below them are dropped here, whereas a row with another number
      // of cells falls through to plain text.
      if (!IsKeyRow(cells)) continue;
      out += ".TP\n\\fB" + RoffText(cells[0]) + "\\fR\n" + RoffText(cells[1]) + "\n";
    } else {
      out += RoffText(text) + "\n";
    }
  }
  return out;
}

std::vector<KeyTableRow> KeyTableRows(std::string_view readme) {
  std::vector<KeyTableRow> rows;
  std::string title;
  for (std::string_view line : KeysSection(readme).value_or(std::vector<std::string_view>())) {
    const std::string_view text = Trim(line);
    // Stays set for the rows below until the next title.
    if (IsTitle(text)) title = text.substr(2, text.find("**", 2) - 2);
    if (const auto cells = Cells(text); IsKeyRow(cells))
      rows.push_back({title, std::string(cells[0]), std::string(cells[1])});
  }
  return rows;
}

}  // namespace tripfield
