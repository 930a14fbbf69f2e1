#pragma once

#include <filesystem>
#include <string>

namespace tripfield::testing {

// The whole file, byte for byte; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

}  // namespace tripfield::testing
