// tripfield-icon SIZE OUTPUT: the game's icon as a PNG file. Run by the build.

#include <charconv>
#include <fstream>
#include <iostream>
#include <string_view>

#include "tools/icon/icon_picture.h"

int main(int argc, char** argv) {
  int size = 0;
  const std::string_view text = argc == 3 ? argv[1] : "";
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (argc != 3 || error != std::errc() || end != text.data() + text.size() || size < 16 ||
      size > 512) {
    std::cerr << "usage: tripfield-icon SIZE OUTPUT (SIZE 16 to 512)\n";
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << tripfield::EncodePng(tripfield::DrawIcon(size), size, size);
  out.close();
  return out ? 0 : 1;
}
