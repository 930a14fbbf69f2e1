#pragma once

#include <string>

#include "platform/result.h"

namespace tripfield::bench {

// Seconds into a recorded mix where it first rises above -60 dBFS; a failure saying why when it
// never does or the file cannot be read.
Result<double> FirstSoundSeconds(const std::string& path);

}  // namespace tripfield::bench
