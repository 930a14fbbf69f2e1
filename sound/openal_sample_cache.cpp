/*
 * Keeps loaded samples for reuse, one entry per path and `toMono` pair. Find returns an entry only
 * while the file on disk still has the size and write time that Keep recorded. Keep adds an entry,
 * then evicts the least recently used ones to fit the budget. Both take `lastUse` from one
 * counter, and every insertion or removal has to adjust `bytes_` to match.
 */
#include "sound/openal_sample_cache.h"

#include <algorithm>
#include <system_error>

#include "sound/openal_state.h"

namespace tripfield {

namespace {

struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type changed;
};

// Null for a missing or irregular file or a failed query; the error-code overloads report these
// without throwing.
std::optional<FileStamp> Stamp(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  stamp.changed = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return stamp;
}

}  // namespace

std::shared_ptr<const AlSamples> SampleCache::Find(const std::string& path, bool toMono) {
  auto it = entries_.find({path, toMono});
  if (it == entries_.end()) return nullptr;
  const std::optional<FileStamp> stamp = Stamp(path);
  if (!stamp || stamp->size != it->second.size || stamp->changed != it->second.changed) {
    bytes_ -= it->second.samples->bytes;
    entries_.erase(it);
    return nullptr;
  }
  it->second.lastUse = ++uses_;
  return it->second.samples;
}

void SampleCache::DropUnused() {
  std::erase_if(entries_, [&](const auto& entry) {
    // A count of one means the cache alone holds the samples, so erasing the entry also deletes
    // their AL buffers.
    const bool unused = entry.second.samples.use_count() == 1;
    if (unused) bytes_ -= entry.second.samples->bytes;
    return unused;
  });
}

void SampleCache::Keep(const std::string& path, bool toMono,
                       std::shared_ptr<const AlSamples> samples) {
  const std::optional<FileStamp> stamp = Stamp(path);
  if (!stamp || !samples) return;
  const std::pair<std::string, bool> key{path, toMono};
  auto old = entries_.find(key);
  if (old != entries_.end()) {
    bytes_ -= old->second.samples->bytes;
    entries_.erase(old);
  }
  bytes_ += samples->bytes;
  entries_.emplace(key, Entry{stamp->size, stamp->changed, std::move(samples), ++uses_});
  // The new entry has the highest `lastUse`, so it is never the one evicted and stays even when it
  // alone exceeds the budget.
  while (bytes_ > BudgetBytes && entries_.size() > 1) {
    auto oldest = std::min_element(
        entries_.begin(), entries_.end(),
        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    bytes_ -= oldest->second.samples->bytes;
    entries_.erase(oldest);
  }
}

}  // namespace tripfield
