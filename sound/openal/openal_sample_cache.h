#pragma once

// Private to the OpenAL back end.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "sound/device/file_stamp.h"

namespace tripfield {

struct AlSamples;

// The samples of files loaded before, kept after their last buffer has gone, so that a sound
// released and asked for again (a menu item, spoken anew at every move) costs no file read and
// no decoding. An entry serves only while its file keeps its size and time of change, so a
// recording replaced while the game runs is read again.
class SampleCache {
 public:
  std::shared_ptr<const AlSamples> Find(const std::string& path, bool toMono);
  void Keep(const std::string& path, bool toMono, std::shared_ptr<const AlSamples> samples);
  // Frees the AL buffers that no live buffer uses; the context must be current.
  void DropUnused();
  // Frees every AL buffer held here; the context must be current.
  void Clear() {
    entries_.clear();
    bytes_ = 0;
  }

 private:
  // A whole sound pack is a few megabytes; beyond this the least recently used go.
  static constexpr std::uint64_t BudgetBytes = 32ULL * 1024 * 1024;

  struct Entry {
    FileStamp stamp;
    std::shared_ptr<const AlSamples> samples;
    std::uint64_t lastUse;
  };
  std::map<std::pair<std::string, bool>, Entry> entries_;
  std::uint64_t bytes_ = 0;
  std::uint64_t uses_ = 0;
};

}  // namespace tripfield
