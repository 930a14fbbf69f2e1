#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "sound/device/sample_budget.h"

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
Result<DecodedWave> DecodeWaveFile(const std::string& path, SampleBudget* budget = nullptr);

// The same decoding a run of frames at a time, so that a device can put the samples straight
// where it keeps them: a whole decoded copy beside them would double the peak memory.
class WaveReader {
 public:
  // A failure with the reason for a file that DecodeWaveFile would refuse on its header.
  static Result<std::unique_ptr<WaveReader>> Open(const std::string& path);
  ~WaveReader();
  WaveReader(const WaveReader&) = delete;
  WaveReader& operator=(const WaveReader&) = delete;

  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  int BitsPerSample() const { return bitsPerSample_; }
  int BlockAlign() const { return channels_ * bitsPerSample_ / 8; }
  // `file.frames` frames are to come; a file that ends before them is cut short.
  const FileFrames& File() const { return file_; }
  std::uint64_t DecodedBytes() const {
    return file_.frames * static_cast<std::uint64_t>(BlockAlign());
  }

  // The next frames, at most `frames` of them, into `out` (BlockAlign() bytes each, as in
  // DecodedWave); how many came, 0 at the end of the file or on a read error.
  std::size_t Read(std::uint8_t* out, std::size_t frames);

 private:
  struct Sndfile;
  explicit WaveReader(std::unique_ptr<Sndfile> file);

  std::unique_ptr<Sndfile> sndfile_;
  int channels_ = 0;
  int sampleRate_ = 0;
  int bitsPerSample_ = 0;
  bool raw_ = false;  // the file's own bytes are the decoded ones
  FileFrames file_;
  std::vector<float> converted_;  // one run of a format that is not raw, as libsndfile gives it
};

}  // namespace tripfield
