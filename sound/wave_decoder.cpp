#include "sound/wave_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace tripfield {

namespace {

// Ten minutes of stereo at 192 kHz: far beyond any game sound, far below what would exhaust
// memory.
constexpr sf_count_t MaxFrames = 192000LL * 60 * 10;
constexpr int MinRate = 1000;
constexpr int MaxRate = 192000;

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

DecodeResult Refuse(std::string why) {
  return DecodeResult{std::nullopt, std::move(why)};
}

// libsndfile plays a file cut short as far as it goes and notes the short data chunk in its
// log ("data : 44100 (should be 956)"); a cut file is refused rather than played in part.
bool DataChunkCutShort(SNDFILE* file) {
  std::string log(4096, '\0');
  sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
  for (std::size_t at = log.find("data :"); at != std::string::npos;
       at = log.find("data :", at + 1)) {
    const std::size_t end = log.find('\n', at);
    if (log.substr(at, end - at).find("should be") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

DecodeResult DecodeWaveFile(const std::string& path) {
  // Opening a FIFO or a device would block the game, or read without end.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return Refuse("not a regular file");
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return Refuse(sf_strerror(nullptr));

  const int container = info.format & SF_FORMAT_TYPEMASK;
  if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX && container != SF_FORMAT_RF64) {
    return Refuse("not a wave file");
  }
  if (info.channels < 1 || info.channels > 2) return Refuse("more than two channels");
  if (info.samplerate < MinRate || info.samplerate > MaxRate) return Refuse("unusable rate");
  if (info.frames <= 0) return Refuse("no frames");
  if (info.frames > MaxFrames) return Refuse("too long");
  if (DataChunkCutShort(file.get())) return Refuse("truncated");

  DecodedWave wave;
  wave.channels = info.channels;
  wave.sampleRate = info.samplerate;
  const int subtype = info.format & SF_FORMAT_SUBMASK;
  const bool raw8 = subtype == SF_FORMAT_PCM_U8;
  const bool raw16 =
      subtype == SF_FORMAT_PCM_16 && (info.format & SF_FORMAT_ENDMASK) != SF_ENDIAN_BIG;
  wave.bitsPerSample = raw8 ? 8 : 16;

  const auto frames = static_cast<std::size_t>(info.frames);
  const auto block = static_cast<std::size_t>(wave.BlockAlign());
  wave.data.resize(frames * block);
  std::size_t got = 0;
  if (raw8 || raw16) {
    // The file's own bytes: a little-endian wave holds exactly what the device plays.
    const sf_count_t n =
        sf_read_raw(file.get(), wave.data.data(), static_cast<sf_count_t>(wave.data.size()));
    got = n > 0 ? static_cast<std::size_t>(n) / block : 0;
  } else {
    // Read as float: libsndfile scales every integer format to [-1, 1] and leaves float files as
    // they are, whereas reading a float file as short would not scale it at all.
    std::vector<float> samples(frames * static_cast<std::size_t>(info.channels));
    const sf_count_t n = sf_readf_float(file.get(), samples.data(), info.frames);
    got = n > 0 ? static_cast<std::size_t>(n) : 0;
    for (std::size_t i = 0; i < got * static_cast<std::size_t>(info.channels); ++i) {
      const float clipped = std::clamp(samples[i], -1.0f, 1.0f);
      const auto v =
          static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(clipped * 32767.0f)));
      wave.data[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
      wave.data[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
  }
  if (got < frames) return Refuse("truncated");
  return DecodeResult{std::move(wave), {}};
}

}  // namespace tripfield
