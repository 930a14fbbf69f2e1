#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tripfield {

// Hands each line of `text` to `read` (a std::string(std::string_view)), without its "\n" or a
// "\r" before it, until `read` answers what is wrong with one: the answer then becomes the
// failure "line N: what". Blank lines and comments are the reader's to pass over.
template <typename Read>
Result<void> ForEachLine(std::string_view text, Read&& read) {
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string wrong = read(line);
    if (!wrong.empty()) return Failure{"line " + std::to_string(number) + ": " + wrong};
  }
  return {};
}

}  // namespace tripfield
