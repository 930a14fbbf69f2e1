#pragma once

#include <string_view>

namespace tripfield {

// english.txt, built into the program so that it makes the English pack with no files beside it.
std::string_view DefaultTextTable();

}  // namespace tripfield
