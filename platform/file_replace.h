#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tripfield {

// The whole contents of a regular file of at most maxBytes bytes. Nothing when it cannot be
// opened or read, is larger, or is not a regular file: a folder, a FIFO or a device is refused
// without blocking and without reading it.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// Writes the bytes beside the file (same folder, a temporary name), flushes them to the disk and
// only then moves them over `path`, so a full disk or a crash midway leaves the old file whole. A
// symbolic link at `path` is itself replaced, not written through. On any failure the temporary
// is removed and the result is false; never throws.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tripfield
