/*
 * Parses the table that gives each spoken recording its text. ParseTextTable cuts the content into
 * lines, splits each into name and text, and adds an entry only when both pass their checks and
 * the name is new. A bad line adds an error and parsing goes on, so one run reports the problems
 * of the whole table.
 */
#include "tools/soundpack/text_table.h"

#include <cstddef>

#include "speech/sound_files.h"

namespace tripfield {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

// A plain file name: no folder part, so a table can never write outside the pack's folder.
bool IsPlainWaveName(std::string_view name) {
  // The length test refuses a bare ".wav", which has no name before the ending.
  if (name.size() <= 4 || !SameSoundFileName(name.substr(name.size() - 4), ".wav")) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return name.front() != '.';
}

// Well-formed UTF-8 without control characters (tabs allowed), as espeak-ng expects it.
bool IsCleanUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto byte = static_cast<unsigned char>(s[i]);
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\t') || byte == 0x7f) return false;
      ++i;
      continue;
    }
    std::size_t extra = 0;
    unsigned min = 0;
    unsigned code = 0;
    // The lead byte gives the number of following bytes, and min is the smallest code that needs
    // that length. For C3 A9, code starts at 3 and becomes (3 << 6) | 0x29 = 0xE9, above min 0x80.
    if ((byte & 0xe0) == 0xc0) {
      extra = 1, min = 0x80, code = byte & 0x1fu;
    } else if ((byte & 0xf0) == 0xe0) {
      extra = 2, min = 0x800, code = byte & 0x0fu;
    } else if ((byte & 0xf8) == 0xf0) {
      extra = 3, min = 0x10000, code = byte & 0x07u;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;  // cut short
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3fu);
    }
    // Refuses codes written longer than needed (C0 AF gives 0x2F, below 0x80), codes past the end
    // of Unicode, and surrogates.
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

std::string AtLine(int line, std::string_view why) {
  return "line " + std::to_string(line) + ": " + std::string(why);
}

}  // namespace

// The pointer leads into entries, so adding an entry can invalidate it. Null means the name has no
// text.
const TextEntry* TextTable::Find(std::string_view name) const {
  for (const TextEntry& entry : entries) {
    if (SameSoundFileName(entry.name, name)) return &entry;
  }
  return nullptr;
}

TextTableResult ParseTextTable(std::string_view content) {
  TextTableResult result;
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first line's name, or hide its '#'.
  if (content.starts_with(bom)) content.remove_prefix(bom.size());

  int lineNumber = 0;
  while (!content.empty()) {
    std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    // Counted before blank and comment lines are skipped, so messages match the line numbers in an
    // editor.
    ++lineNumber;
    // Must come before Trim, which strips only spaces and tabs.
    if (line.ends_with('\r')) line.remove_suffix(1);  // tables saved by Windows editors

    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;

    std::size_t gap = 0;
    while (gap < line.size() && !IsBlank(line[gap]))
      ++gap;
    std::string_view name = line.substr(0, gap);
    std::string_view text = Trim(line.substr(gap));

    if (!IsPlainWaveName(name)) {
      result.errors.push_back(AtLine(
          lineNumber, "\"" + std::string(name) + "\" is not a plain file name ending in .wav"));
      continue;
    }
    if (text.empty()) {
      result.errors.push_back(AtLine(lineNumber, "no text after " + std::string(name)));
      continue;
    }
    if (!IsCleanUtf8(text)) {
      result.errors.push_back(AtLine(lineNumber, "the text is not clean UTF-8"));
      continue;
    }
    // The first entry for a name stays, and a repeat in any letter case is an error.
    if (const TextEntry* earlier = result.table.Find(name)) {
      result.errors.push_back(AtLine(lineNumber, std::string(name) + " is already given on line " +
                                                     std::to_string(earlier->line)));
      continue;
    }
    result.table.entries.push_back({std::string(name), std::string(text), lineNumber});
  }
  return result;
}

}  // namespace tripfield
