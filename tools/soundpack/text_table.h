#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tripfield {

// The texts of the spoken recordings, one line each: a file name, white space, the text.
// Blank lines and lines whose first non-blank character is '#' are skipped. Texts are UTF-8.
struct TextEntry {
  std::string name;
  std::string text;
  int line = 0;  // 1-based, for messages
};

struct TextTable {
  std::vector<TextEntry> entries;

  // Names are matched without regard to case, as the game matches them.
  const TextEntry* Find(std::string_view name) const;
};

struct TextTableResult {
  TextTable table;
  std::vector<std::string> errors;  // each "line N: why"; the table is usable only when empty
};

TextTableResult ParseTextTable(std::string_view content);

}  // namespace tripfield
