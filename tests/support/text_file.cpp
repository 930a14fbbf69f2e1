/*
 * Reads a file in binary mode through a stream buffer; an empty file and an unreadable one both
 * give "".
 */
#include "tests/support/text_file.h"

#include <fstream>
#include <sstream>

namespace tripfield::testing {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in && in.peek() != std::ifstream::traits_type::eof()) text << in.rdbuf();
  return text.str();
}

}  // namespace tripfield::testing
