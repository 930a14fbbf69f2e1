#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tripfield {

// A sound ready for a buffer: interleaved PCM, unsigned 8-bit or signed 16-bit little-endian.
struct DecodedWave {
  int channels = 0;                // 1 or 2
  int sampleRate = 0;              // samples per second
  int bitsPerSample = 0;           // 8 or 16
  std::vector<std::uint8_t> data;  // whole frames only

  int BlockAlign() const { return channels * bitsPerSample / 8; }
  std::size_t Frames() const { return data.size() / static_cast<std::size_t>(BlockAlign()); }
  double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }
};

// The one decoder of every device. 8- and 16-bit PCM keep the file's own bytes, so byte offsets
// mean what they mean in the file; every other format libsndfile reads becomes 16-bit PCM.
// Anything a buffer cannot take (not a wave, truncated, no frames, more than two channels, an
// absurd rate or size) is refused with a reason.
struct DecodeResult {
  std::optional<DecodedWave> wave;
  std::string error;  // why it was refused, when it was
};
DecodeResult DecodeWaveFile(const std::string& path);

}  // namespace tripfield
