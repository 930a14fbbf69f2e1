/*
 * Writes and reads wave files through libsndfile. WriteWave converts samples to 16 bits, writes
 * them to a partial file and renames it only once writing and closing have both succeeded.
 * ReadWave returns the format and samples it finds without judging them, leaving that to the
 * caller.
 */
#include "tools/soundpack/wave_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>

namespace tripfield {
namespace {

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

// Rounded and clamped here rather than by libsndfile, whose float conversion wraps on overflow.
std::vector<short> ToPcm16(const Samples& samples) {
  std::vector<short> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // 1.0 becomes 32767 and -1.0 becomes -32767; 1.2 would give 39320 and is clamped to 32767.
    double v = std::round(double(samples[i]) * 32767.0);
    pcm[i] = static_cast<short>(std::clamp(v, -32768.0, 32767.0));
  }
  return pcm;
}

}  // namespace

Result<void> WriteWave(const std::filesystem::path& path, const Samples& samples) {
  std::filesystem::path partial = path;
  // Kept in the same folder, so the rename stays within one file system and an existing file keeps
  // its contents until then.
  partial += ".partial";

  SF_INFO info{};
  info.samplerate = PackSampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SndFilePtr file(sf_open(partial.c_str(), SFM_WRITE, &info));
  if (!file) return Failure{"cannot create " + partial.string() + ": " + sf_strerror(nullptr)};

  std::vector<short> pcm = ToPcm16(samples);
  auto count = static_cast<sf_count_t>(pcm.size());
  bool written = sf_write_short(file.get(), pcm.data(), count) == count;
  // Closed by hand because the result matters: closing completes the file and can fail. release()
  // keeps the pointer's deleter from closing it a second time.
  int closed = sf_close(file.release());
  std::error_code ec;
  if (!written || closed != 0) {
    std::filesystem::remove(partial, ec);
    return Failure{"cannot write " + partial.string()};
  }
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    return Failure{"cannot rename " + partial.string() + " to " + path.string()};
  }
  return {};
}

Result<WaveFacts> ReadWave(const std::filesystem::path& path) {
  // libsndfile expects a zeroed format field when it opens a file for reading.
  SF_INFO info{};
  SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return Failure{"cannot read " + path.string() + ": " + sf_strerror(nullptr)};
  WaveFacts facts;
  facts.sampleRate = info.samplerate;
  facts.channels = info.channels;
  facts.isWav = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV;
  facts.isPcm16 = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
  // A frame holds one sample per channel, so 100 stereo frames need 200 items; sf_read_short
  // counts items too.
  facts.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  auto want = static_cast<sf_count_t>(facts.samples.size());
  if (sf_read_short(file.get(), facts.samples.data(), want) != want) {
    return Failure{"cannot read all of " + path.string()};
  }
  return facts;
}

}  // namespace tripfield
