#include "sound/device/wave_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/regular_file.h"

namespace tripfield {

namespace {

// Ten minutes of stereo at 192 kHz: far beyond any game sound, far below what would exhaust
// memory.
constexpr sf_count_t MaxFrames = 192000LL * 60 * 10;
constexpr int MinRate = 1000;
constexpr int MaxRate = 192000;
// Formats that are not raw PCM are converted this many frames at a time, so the float copy
// stays small beside the decoded data.
constexpr std::size_t ConvertFrames = 65536;
constexpr std::uint64_t UnknownChunkSize = 0xFFFFFFFF;

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

// Bytes of one sample in the file, for the formats that have a whole number of them.
std::optional<std::uint64_t> SampleBytes(int subtype) {
  switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
      return 1;
    case SF_FORMAT_PCM_16:
      return 2;
    case SF_FORMAT_PCM_24:
      return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 4;
    case SF_FORMAT_DOUBLE:
      return 8;
    default:
      return std::nullopt;  // block-compressed (ADPCM, GSM)
  }
}

// The little-endian number of `size` bytes at `at` in a chunk of the header, as libsndfile
// found it; `size` 0 gives the chunk's own length.
std::optional<std::uint64_t> ChunkValue(SNDFILE* file, const char* id, std::size_t at,
                                        std::size_t size) {
  SF_CHUNK_INFO wanted{};
  std::snprintf(wanted.id, sizeof wanted.id, "%s", id);
  wanted.id_size = 4;
  SF_CHUNK_ITERATOR* chunk = sf_get_chunk_iterator(file, &wanted);
  SF_CHUNK_INFO found{};
  if (chunk == nullptr || sf_get_chunk_size(chunk, &found) != SF_ERR_NO_ERROR) return std::nullopt;
  if (size == 0) return found.datalen;
  if (found.datalen < at + size) return std::nullopt;
  // Only the bytes wanted: the length is what the header claims, up to 4 GB in a file of a few
  // bytes, and libsndfile copies no more than it is given room for.
  std::vector<unsigned char> bytes(at + size);
  found.datalen = static_cast<unsigned int>(bytes.size());
  found.data = bytes.data();
  if (sf_get_chunk_data(chunk, &found) != SF_ERR_NO_ERROR) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = size; i-- > 0;)
    value = value << 8 | bytes[at + i];
  return value;
}

// The length of the sample data that the header declares; an RF64 file keeps it in its ds64
// chunk.
std::optional<std::uint64_t> DeclaredDataBytes(SNDFILE* file) {
  const std::optional<std::uint64_t> data = ChunkValue(file, "data", 0, 0);
  if (data == UnknownChunkSize) return ChunkValue(file, "ds64", 8, 8);
  return data;
}

// libsndfile plays a file cut short as far as it goes and counts only the frames that are there;
// what the header declares tells a cut file, which is refused rather than played in part.
std::optional<std::uint64_t> DeclaredFrames(SNDFILE* file,
                                            std::optional<std::uint64_t> frameBytes) {
  if (!frameBytes) return ChunkValue(file, "fact", 0, 4);
  const std::optional<std::uint64_t> bytes = DeclaredDataBytes(file);
  if (!bytes) return std::nullopt;
  return *bytes / *frameBytes;
}

}  // namespace

struct WaveReader::Sndfile {
  std::unique_ptr<SNDFILE, SndfileCloser> file;
};

WaveReader::WaveReader(std::unique_ptr<Sndfile> file) : sndfile_(std::move(file)) {}
WaveReader::~WaveReader() = default;

Result<std::unique_ptr<WaveReader>> WaveReader::Open(const std::string& path) {
  const auto refuse = [](std::string why) { return Failure{std::move(why)}; };
  // Opened here and handed over, because libsndfile refuses names of 1024 bytes and more.
  const Result<int> fd = OpenRegularFileForReading(path);
  if (!fd) return refuse("not a regular file");
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open_fd(*fd, SFM_READ, &info, SF_TRUE));
  if (!file) return refuse(sf_strerror(nullptr));

  const int container = info.format & SF_FORMAT_TYPEMASK;
  if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX && container != SF_FORMAT_RF64) {
    return refuse("not a wave file");
  }
  if (info.channels < 1 || info.channels > 2) return refuse("more than two channels");
  if (info.samplerate < MinRate || info.samplerate > MaxRate) return refuse("unusable rate");
  if (info.frames <= 0) return refuse("no frames");
  if (info.frames > MaxFrames) return refuse("too long");

  const int subtype = info.format & SF_FORMAT_SUBMASK;
  const auto channels = static_cast<std::uint64_t>(info.channels);
  std::optional<std::uint64_t> frameBytes = SampleBytes(subtype);
  if (frameBytes) *frameBytes *= channels;
  const auto frames = static_cast<std::uint64_t>(info.frames);
  const std::optional<std::uint64_t> declared = DeclaredFrames(file.get(), frameBytes);
  if (declared && *declared > frames) return refuse("truncated");

  const bool raw8 = subtype == SF_FORMAT_PCM_U8;
  const bool raw16 =
      subtype == SF_FORMAT_PCM_16 && (info.format & SF_FORMAT_ENDMASK) != SF_ENDIAN_BIG;
  FileFrames fileFrames{frames, 0};
  if (frameBytes) {
    fileFrames.bytes = frames * *frameBytes;
  } else {
    // Block-compressed data has no whole bytes to a frame; offsets spread over its length.
    const std::optional<std::uint64_t> bytes = DeclaredDataBytes(file.get());
    fileFrames.bytes =
        bytes && *bytes > 0 && *bytes != UnknownChunkSize ? *bytes : frames * channels * 2;
  }

  std::unique_ptr<WaveReader> reader(
      new WaveReader(std::make_unique<Sndfile>(Sndfile{std::move(file)})));
  reader->channels_ = info.channels;
  reader->sampleRate_ = info.samplerate;
  reader->bitsPerSample_ = raw8 ? 8 : 16;
  reader->raw_ = raw8 || raw16;
  reader->file_ = fileFrames;
  return Result<std::unique_ptr<WaveReader>>(std::move(reader));
}

std::size_t WaveReader::Read(std::uint8_t* out, std::size_t frames) {
  SNDFILE* file = sndfile_->file.get();
  const auto block = static_cast<std::size_t>(BlockAlign());
  if (raw_) {
    // The file's own bytes: a little-endian wave holds exactly what the device plays.
    const sf_count_t n = sf_read_raw(file, out, static_cast<sf_count_t>(frames * block));
    return n > 0 ? static_cast<std::size_t>(n) / block : 0;
  }
  // Read as float: libsndfile scales every integer format to [-1, 1] and leaves float files as
  // they are, whereas reading a float file as short would not scale it at all.
  const auto channels = static_cast<std::size_t>(channels_);
  if (converted_.empty()) {
    converted_.resize(std::min<std::size_t>(ConvertFrames, file_.frames) * channels);
  }
  const std::size_t most = converted_.size() / channels;
  std::size_t got = 0;
  while (got < frames) {
    const sf_count_t n = sf_readf_float(file, converted_.data(),
                                        static_cast<sf_count_t>(std::min(most, frames - got)));
    if (n <= 0) break;
    std::uint8_t* to = out + got * block;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n) * channels; ++i) {
      const float clipped = std::clamp(converted_[i], -1.0f, 1.0f);
      const auto v =
          static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(clipped * 32767.0f)));
      to[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
      to[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    got += static_cast<std::size_t>(n);
  }
  return got;
}

Result<DecodedWave> DecodeWaveFile(const std::string& path, SampleBudget* budget) {
  Result<std::unique_ptr<WaveReader>> opened = WaveReader::Open(path);
  if (!opened) return Failure{opened.reason()};
  const std::unique_ptr<WaveReader> reader = std::move(opened).value();

  DecodedWave wave;
  wave.channels = reader->Channels();
  wave.sampleRate = reader->SampleRate();
  wave.bitsPerSample = reader->BitsPerSample();
  wave.file = reader->File();
  if (budget) {
    wave.claim = budget->Take(reader->DecodedBytes());
    if (!wave.claim) return Failure{"past the budget for decoded samples"};
  }
  wave.data.resize(static_cast<std::size_t>(reader->DecodedBytes()));
  const auto frames = static_cast<std::size_t>(wave.file.frames);
  if (reader->Read(wave.data.data(), frames) < frames) return Failure{"truncated"};
  return wave;
}

}  // namespace tripfield
