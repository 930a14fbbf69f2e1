/*
 * Finds the real file behind a path whose file name may be in another letter case. Find splits off
 * the folder, takes its listing from the cache or from Read, and lets Match pick the entry;
 * Resolve falls back to the path it was given. Only the file name is matched loosely, the folder
 * part being used as spelled.
 */
#include "sound/engine/file_lookup.h"

#include "platform/ascii_case.h"

#include <filesystem>
#include <system_error>

namespace tripfield {

FileLookup::Listing FileLookup::Read(const std::string& folder) {
  Listing listing;
  std::error_code error;
  // A folder that cannot be opened yields an empty listing, not an exception, because the error
  // code takes the failure.
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end;
       !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    listing.byLowerName.emplace(AsciiLowercase(name), name);
  }
  return listing;
}

const std::string* FileLookup::Match(const Listing& listing, const std::string& name) {
  auto [first, last] = listing.byLowerName.equal_range(AsciiLowercase(name));
  if (first == last) return nullptr;
  // Of names that differ only in case, the exact one wins, else the first the folder listed.
  for (auto it = first; it != last; ++it) {
    if (it->second == name) return &it->second;
  }
  return &first->second;
}

std::string FileLookup::Resolve(const std::string& path) {
  return Find(path).value_or(path);
}

std::optional<std::string> FileLookup::Find(const std::string& path) {
  const std::size_t cut = path.find_last_of('/');
  // The slash stays with the folder, so "fast/A.WAV" splits into "fast/" and "A.WAV" and the
  // answer is a plain join.
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  if (name.empty()) return std::nullopt;

  auto cached = folders_.find(folder);
  if (cached == folders_.end()) cached = folders_.emplace(folder, Read(folder)).first;
  const std::string* found = Match(cached->second, name);
  if (found == nullptr) {
    // The folder may have changed since it was listed.
    cached->second = Read(folder);
    found = Match(cached->second, name);
  }
  if (found == nullptr) return std::nullopt;
  return folder + *found;
}

}  // namespace tripfield
