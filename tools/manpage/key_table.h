#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tripfield {

// The "## Keys" section of the README (up to the next "## " heading) as man page text: a
// "**Title**" line becomes a subsection, each table row "| keys | what they do |" a tagged
// paragraph, other lines plain text. Nothing when the README has no such section.
std::optional<std::string> KeysAsManPage(std::string_view readme);

// One row "| keys | what they do |" of a table in the "## Keys" section, with the "**Title**"
// that stands last before it (empty before the first).
struct KeyTableRow {
  std::string title;
  std::string keys;
  std::string does;
};
std::vector<KeyTableRow> KeyTableRows(std::string_view readme);

// Text for roff: backslashes escaped, `code` in italics, **words** in bold, and a line that
// would begin with a control character protected.
std::string RoffText(std::string_view markdown);

}  // namespace tripfield
