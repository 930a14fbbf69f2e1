#pragma once

#include <string>

#include "platform/result.h"

namespace tripfield {

// A descriptor open for reading on a regular file, or why there is none. A folder, a FIFO or a
// device is refused without blocking. Any length of path is taken, unlike libraries that copy
// names into fixed arrays. The caller closes the descriptor.
Result<int> OpenRegularFileForReading(const std::string& path);

}  // namespace tripfield
