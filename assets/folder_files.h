#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tripfield {

// The entries directly in `folder` that are not folders (links to files and dangling links
// included), in the order std::filesystem::directory_iterator yields them: the file system's
// own order, never sorted. A failure when the folder cannot be listed.
Result<std::vector<std::filesystem::path>> ListFolderFiles(const std::filesystem::path& folder);

// Every entry of `folder` whose name matches `name` without regard to letter case.
std::vector<std::filesystem::path> EntriesNamedNoCase(const std::filesystem::path& folder,
                                                      std::string_view name);

// The entries of `folder` named `name`: the exact name when it exists, else every entry whose
// name matches without regard to letter case (several can exist on a case-sensitive file
// system).
std::vector<std::filesystem::path> FindNoCase(const std::filesystem::path& folder,
                                              std::string_view name);

// True when a write to `path` can only reach a new file or a plain file of its own folder:
// nothing is there, or a regular file that is neither a symbolic link nor one of several hard
// links (whose other names may lie outside the folder).
bool SafeToWrite(const std::filesystem::path& path);

}  // namespace tripfield
