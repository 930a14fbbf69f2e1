/*
 * Answers questions about the direct entries of a folder without changing anything on disk. The
 * encoder finds its sources and old indexes through it, and the restore finds the index, the
 * masked files and the names already taken. File system errors come back as a failure, a shorter
 * or empty list, or a refusal to write.
 */
#include "assets/folder_files.h"

#include "platform/ascii_case.h"

namespace tripfield {

namespace fs = std::filesystem;

Result<std::vector<fs::path>> ListFolderFiles(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  std::vector<fs::path> files;
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    // Kept apart from `error`, so an entry whose type cannot be read stays listed and does not end
    // the loop.
    std::error_code typeError;
    if (!entries->is_directory(typeError)) files.push_back(entries->path());
  }
  if (error) return Failure{"cannot list " + folder.string() + ": " + error.message()};
  return files;
}

std::vector<fs::path> EntriesNamedNoCase(const fs::path& folder, std::string_view name) {
  std::error_code error;
  std::vector<fs::path> matches;
  fs::directory_iterator entries(folder, error);
  if (error) return matches;
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (EqualsIgnoringAsciiCase(entries->path().filename().string(), name)) {
      matches.push_back(entries->path());
    }
  }
  return matches;
}

std::vector<fs::path> FindNoCase(const fs::path& folder, std::string_view name) {
  std::error_code error;
  fs::path exact = folder / name;
  // Links are not followed here, so a dangling link of exactly this name counts as present.
  if (fs::symlink_status(exact, error).type() != fs::file_type::not_found) return {exact};
  return EntriesNamedNoCase(folder, name);
}

bool SafeToWrite(const fs::path& path) {
  std::error_code error;
  fs::file_status status = fs::symlink_status(path, error);
  // Tested before `error`, which can be set for a missing path too.
  if (status.type() == fs::file_type::not_found) return true;
  if (error || status.type() != fs::file_type::regular) return false;
  std::uintmax_t links = fs::hard_link_count(path, error);
  return !error && links == 1;
}

}  // namespace tripfield
