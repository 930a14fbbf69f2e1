/*
 * Looks up decoded samples by path and mono flag, rechecks the file's stamp on a hit, and evicts
 * by least recent use. bytes_ must stay the sum of the entries' sizes, so an entry's size is
 * subtracted before it is erased.
 */
#include "sound/openal/openal_sample_cache.h"

#include <algorithm>

#include "sound/openal/openal_state.h"

namespace tripfield {

std::shared_ptr<const AlSamples> SampleCache::Find(const std::string& path, bool toMono) {
  auto it = entries_.find({path, toMono});
  if (it == entries_.end()) return nullptr;
  const std::optional<FileStamp> stamp = StampOfFile(path);
  if (!stamp || *stamp != it->second.stamp) {
    bytes_ -= it->second.samples->bytes;
    entries_.erase(it);
    return nullptr;
  }
  it->second.lastUse = ++uses_;
  return it->second.samples;
}

void SampleCache::DropUnused() {
  std::erase_if(entries_, [&](const auto& entry) {
    // A count of one is the map's own reference, so no buffer holds these samples.
    const bool unused = entry.second.samples.use_count() == 1;
    if (unused) bytes_ -= entry.second.samples->bytes;
    return unused;
  });
}

void SampleCache::Keep(const std::string& path, bool toMono,
                       std::shared_ptr<const AlSamples> samples) {
  const std::optional<FileStamp> stamp = StampOfFile(path);
  if (!stamp || !samples) return;
  const std::pair<std::string, bool> key{path, toMono};
  auto old = entries_.find(key);
  if (old != entries_.end()) {
    bytes_ -= old->second.samples->bytes;
    entries_.erase(old);
  }
  bytes_ += samples->bytes;
  entries_.emplace(key, Entry{*stamp, std::move(samples), ++uses_});
  // With 20 MB and 10 MB held, adding 8 MB makes 38 and evicts the older 20. The newest entry
  // stays even if it alone exceeds the budget.
  while (bytes_ > BudgetBytes && entries_.size() > 1) {
    auto oldest = std::min_element(
        entries_.begin(), entries_.end(),
        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    bytes_ -= oldest->second.samples->bytes;
    entries_.erase(oldest);
  }
}

}  // namespace tripfield
