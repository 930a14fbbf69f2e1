#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sound/sample_budget.h"

namespace tripfield {

// The frames of a file's own sample data against its length in bytes: a byte offset of a buffer
// counts in these, whatever the decoded form (a 24-bit file has 3 bytes to each mono frame).
struct FileFrames {
  std::uint64_t frames = 0;
  std::uint64_t bytes = 0;

  // The frame a byte offset falls in; none at or past the end.
  std::optional<std::uint64_t> FrameAt(std::uint64_t offset) const {
    if (offset >= bytes) return std::nullopt;
    return offset * frames / bytes;
  }
  // The first byte of a frame.
  std::uint64_t OffsetOf(std::uint64_t frame) const {
    return frames == 0 ? 0 : frame * bytes / frames;
  }
};

// A sound ready for a buffer: interleaved PCM, unsigned 8-bit or signed 16-bit little-endian.
struct DecodedWave {
  int channels = 0;                // 1 or 2
  int sampleRate = 0;              // samples per second
  int bitsPerSample = 0;           // 8 or 16
  std::vector<std::uint8_t> data;  // whole frames only
  FileFrames file;
  SampleBudget::Claim claim;  // the share of the budget that `data` holds, when one was asked

  int BlockAlign() const { return channels * bitsPerSample / 8; }
  std::size_t Frames() const { return data.size() / static_cast<std::size_t>(BlockAlign()); }
  double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }
};

// The one decoder of every device. 8- and 16-bit PCM keep the file's own bytes; every other
// format libsndfile reads becomes 16-bit PCM. Anything a buffer cannot take (not a wave, fewer
// frames than the header declares, no frames, more than two channels, an absurd rate or size,
// more than is left of `budget`) is refused with a reason.
struct DecodeResult {
  std::optional<DecodedWave> wave;
  std::string error;        // why it was refused, when it was
  bool overBudget = false;  // refused only for want of budget
};
DecodeResult DecodeWaveFile(const std::string& path, SampleBudget* budget = nullptr);

}  // namespace tripfield
