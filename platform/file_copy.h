#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/result.h"

namespace tripfield {

// What a copy does with whatever already stands at its destination.
enum class AtDestination { Replace, Keep };

// What a copy that created its destination put there.
struct CoveredCopy {
  Result<void> copied;           // every byte of a readable source reached it, or why not
  std::size_t headRead = 0;      // bytes of the source's head read into `head`
  std::size_t startWritten = 0;  // bytes written of the cover or the head, whichever is longer
};

// Copies `source` into a new file at `destination` in one pass, with `cover` written over the
// copy's first cover.size() bytes (the file is at least that long), and keeps the source's first
// bytes in `head` (up to head.size() of them). An empty cover gives a plain copy. A source that is
// not a regular file (a FIFO, a dangling link) is never read: the destination then holds the cover
// alone. What stands at `destination` is removed first, unless it is a folder or `existing` is
// Keep (nothing is then created, and the result is a failure); the new file is created
// exclusively, so nothing is ever written through a link. A failing write stops the copy where it
// failed, and the cover is written all the same; a failing close fails the copy too, for the
// bytes may not have reached the disk. Never throws.
Result<CoveredCopy> CopyCovered(const std::filesystem::path& source,
                                const std::filesystem::path& destination, std::span<char> head,
                                std::string_view cover,
                                AtDestination existing = AtDestination::Replace);

// Writes `bytes` at byte 0 of the regular file at `path`, which is neither a link nor created.
Result<void> OverwriteStart(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tripfield
