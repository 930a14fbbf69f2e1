#pragma once

#include <optional>
#include <string>

namespace tripfield::bench {

// Seconds into a recorded mix where it first rises above -60 dBFS; nothing when it never does
// or the file cannot be read (`error` says why).
std::optional<double> FirstSoundSeconds(const std::string& path, std::string& error);

}  // namespace tripfield::bench
