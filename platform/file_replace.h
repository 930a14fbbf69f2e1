#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tripfield {

// The whole contents of a regular file of at most maxBytes bytes. A failure when it cannot be
// opened or read, is larger, or is not a regular file: a folder, a FIFO or a device is refused
// without blocking and without reading it.
Result<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// As ReadWholeFile, but nothing, and no failure, when nothing at all stands at `path`: the file
// of a player who never made one. A link to nothing stands there, and is refused.
Result<std::optional<std::string>> ReadFileIfThere(const std::filesystem::path& path,
                                                   std::size_t maxBytes);

// Writes the bytes beside the file (same folder, a temporary name), flushes them to the disk and
// only then moves them over `path`, so a full disk or a crash midway leaves the old file whole. A
// symbolic link at `path` is itself replaced, not written through. A file that may not be
// written (its mode forbids it, for root too) is left alone and the result is a failure; a
// replaced file keeps its permissions, and its owner and group where this process may give them
// (root always: when root cannot, the file is left alone and the result is a failure).
// Temporaries of this file that an earlier run left behind (a crash mid-write) are removed first,
// once they are a minute old. On any failure the temporary is removed and the reason says which
// step failed; never throws.
Result<void> ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

// Whether this process may create files in `folder`.
bool CanWriteInFolder(const std::filesystem::path& folder);

// Creates `folder` and the folders above it that are missing; true when it is there after.
bool MakeFolders(const std::filesystem::path& folder);

}  // namespace tripfield
