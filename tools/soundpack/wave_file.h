#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/result.h"
#include "tools/soundpack/levels.h"

namespace tripfield {

// Writes a mono 16-bit PCM wave at PackSampleRate. The file appears whole or not at all: it is
// written beside its final name and renamed into place.
Result<void> WriteWave(const std::filesystem::path& path, const Samples& samples);

// What a wave file holds, as the pack's checks need it.
struct WaveFacts {
  int sampleRate = 0;
  int channels = 0;
  bool isWav = false;
  bool isPcm16 = false;
  std::vector<std::int16_t> samples;  // interleaved
};
Result<WaveFacts> ReadWave(const std::filesystem::path& path);

}  // namespace tripfield
