/*
 * Puts DecodeWaveFile through good, damaged and odd files, each written to a temporary folder
 * first so that the expected result is known. WriteTone makes the ordinary waves and WriteSecond,
 * through libsndfile, other containers and sample formats. ReadBytes and WriteBytes let a test cut
 * a finished file or patch its header. A decode gives either the samples with their format and the
 * file's own frame count, or a refusal with a reason. The last test follows how decoded samples
 * count against a shared budget.
 */
#include "sound/device/wave_decoder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "tests/support/wave_writer.h"

namespace tripfield {
namespace {

std::vector<char> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(WaveDecoder, KeepsOrConvertsEachFormat) {
  testing::TempFolder folder;
  const struct {
    int bits;
    int channels;
    int rate;
    int bitsOut;
  } cases[] = {
      {8, 1, 22050, 8},   {16, 1, 22050, 16}, {16, 2, 44100, 16},
      {24, 1, 48000, 16}, {32, 2, 11025, 16},
  };
  for (const auto& c : cases) {
    const auto path = folder.Path() / "tone.wav";
    testing::WriteTone(
        path,
        {.seconds = 0.2, .sampleRate = c.rate, .channels = c.channels, .bitsPerSample = c.bits});
    const Result<DecodedWave> result = DecodeWaveFile(path.string());
    ASSERT_TRUE(result) << c.bits << " bits: " << result.reason();
    EXPECT_EQ(result->bitsPerSample, c.bitsOut);
    EXPECT_EQ(result->channels, c.channels);
    EXPECT_EQ(result->sampleRate, c.rate);
    EXPECT_EQ(result->Frames(), static_cast<std::size_t>(c.rate / 5));
    // The tone keeps its level, amplitude 0.5, whatever the format.
    int peak = 0;
    // Two bytes a step is one 16-bit sample; of 8-bit data it looks at every other sample, which
    // is enough to find the peak. The bound on i + 1 keeps the second byte inside the data.
    for (std::size_t i = 0; i + 1 < result->data.size(); i += 2) {
      if (c.bitsOut == 8) {
        // 8-bit wave samples are unsigned around 128. Scaled by 256 they compare with 16-bit ones:
        // 192 gives 64 * 256 = 16384.
        peak = std::max(peak, std::abs(result->data[i] - 128) * 256);
      } else {
        // Low byte first; the cast brings back the sign, so the bytes 0x00 0xC0 make 0xC000 and
        // then -16384.
        const auto v = static_cast<std::int16_t>(result->data[i] | result->data[i + 1] << 8);
        peak = std::max(peak, std::abs(int(v)));
      }
    }
    // One 8-bit step is 256 on this scale, so 400 lets the peak be one step off (63 * 256 = 16128)
    // but not two.
    EXPECT_NEAR(peak, 16384, 400) << c.bits << " bits";
  }
}

TEST(WaveDecoder, PcmKeepsTheFilesOwnBytes) {
  testing::TempFolder folder;
  for (int bits : {8, 16}) {
    const auto path = folder.Path() / "tone.wav";
    testing::WriteTone(path, {.seconds = 0.04, .bitsPerSample = bits});
    const auto file = ReadBytes(path);
    const Result<DecodedWave> result = DecodeWaveFile(path.string());
    ASSERT_TRUE(result);
    // The canonical header is 44 bytes; the data follows it unchanged.
    ASSERT_EQ(file.size(), 44 + result->data.size());
    // The size check above has to stop the test on failure, since this reads data.size() bytes
    // from offset 44. The cast to unsigned makes bytes above 127 compare equal where char is
    // signed.
    EXPECT_TRUE(std::equal(result->data.begin(), result->data.end(),
                           reinterpret_cast<const unsigned char*>(file.data()) + 44))
        << bits;
  }
}

TEST(WaveDecoder, RefusesWhatNoBufferCanTake) {
  testing::TempFolder folder;
  const auto good = folder.Path() / "good.wav";
  testing::WriteTone(good, {.seconds = 0.2});
  const auto bytes = ReadBytes(good);

  const auto text = folder.Path() / "text.wav";
  WriteBytes(text, std::vector<char>{'h', 'e', 'l', 'l', 'o'});
  const auto headerOnly = folder.Path() / "header.wav";
  WriteBytes(headerOnly, std::vector<char>(bytes.begin(), bytes.begin() + 30));
  const auto truncated = folder.Path() / "truncated.wav";
  // Here the header is whole and promises 8820 bytes of samples, but only 956 follow it. The 30
  // bytes above end inside the header itself.
  WriteBytes(truncated, std::vector<char>(bytes.begin(), bytes.begin() + 1000));
  const auto empty = folder.Path() / "empty.wav";
  testing::WriteTone(empty, {.seconds = 0});
  const auto threeChannels = folder.Path() / "three.wav";
  testing::WriteTone(threeChannels, {.seconds = 0.1, .channels = 3});
  const auto aiff = folder.Path() / "tone.aiff";
  {
    // An intact file in another container: being readable by libsndfile is not enough to be
    // accepted.
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(aiff.string().c_str(), SFM_WRITE, &info);
    short samples[100] = {};
    sf_write_short(file, samples, 100);
    sf_close(file);
  }

  for (const auto& path : {text, headerOnly, truncated, empty, threeChannels, aiff,
                           folder.Path() / "missing.wav", folder.Path()}) {
    const Result<DecodedWave> result = DecodeWaveFile(path.string());
    ASSERT_FALSE(result) << path;
    EXPECT_FALSE(result.reason().empty()) << path;
  }
}

// A second of a quiet tone in any container and sample format libsndfile writes.
void WriteSecond(const std::filesystem::path& path, int format, int channels = 1) {
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<short> samples(8000 * static_cast<std::size_t>(channels), 1000);
  sf_writef_short(file, samples.data(), 8000);
  sf_close(file);
}

TEST(WaveDecoder, AFileCutShortOfItsDeclaredFramesIsRefusedInEveryFormat) {
  testing::TempFolder folder;
  const struct {
    const char* name;
    int format;
  } cases[] = {
      {"16-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"24-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
      {"float, extensible", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT},
      {"16-bit RF64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16},  // its size is in the ds64 chunk
      {"IMA ADPCM", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM},  // its frames are in the fact chunk
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto whole = folder.Path() / "whole.wav";
    WriteSecond(whole, c.format);
    const Result<DecodedWave> played = DecodeWaveFile(whole.string());
    ASSERT_TRUE(played) << played.reason();
    // A block codec such as IMA ADPCM stores whole blocks, so it may give back more than the 8000
    // frames written.
    EXPECT_GE(played->Frames(), 8000u);

    const auto bytes = ReadBytes(whole);
    const auto cut = folder.Path() / "cut.wav";
    // Multiplied before divided: 16044 bytes would keep 12033. The header stays whole and still
    // declares the full length, which is what shows the cut.
    WriteBytes(cut, std::vector<char>(bytes.begin(), bytes.begin() + std::ssize(bytes) * 3 / 4));
    const Result<DecodedWave> refused = DecodeWaveFile(cut.string());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.reason(), "truncated");
  }
}

// A recorder writing to a pipe cannot go back to fill in the sizes: they stay "unknown", and the
// samples run to the end of the file.
TEST(WaveDecoder, AFileWrittenAsAStreamPlaysToItsEnd) {
  testing::TempFolder folder;
  const auto whole = folder.Path() / "whole.wav";
  testing::WriteTone(whole, {.seconds = 0.1});  // canonical: RIFF size at 4, data size at 40
  const struct {
    const char* name;
    bool riffUnknown;
    bool dataUnknown;
  } cases[] = {{"data size unknown", false, true}, {"both sizes unknown", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = ReadBytes(whole);
    // Four 0xff bytes set a 32-bit size field to its largest value. The bytes are read afresh for
    // each case, so a patch does not carry over.
    if (c.riffUnknown) std::fill_n(bytes.begin() + 4, 4, '\xff');
    if (c.dataUnknown) std::fill_n(bytes.begin() + 40, 4, '\xff');
    const auto stream = folder.Path() / "stream.wav";
    WriteBytes(stream, bytes);
    const Result<DecodedWave> result = DecodeWaveFile(stream.string());
    ASSERT_TRUE(result) << result.reason();
    EXPECT_EQ(result->Frames(), 2205u);
  }
}

TEST(WaveDecoder, OffsetsCountInTheFilesOwnFrames) {
  testing::TempFolder folder;
  // frameBytes is the size of a frame in the file, bytes per sample times channels, not after
  // decoding: 24-bit stereo is 3 * 2 = 6, though it decodes to 16-bit.
  const struct {
    int format;
    int channels;
    std::uint64_t frameBytes;
  } cases[] = {
      {SF_FORMAT_PCM_U8, 1, 1}, {SF_FORMAT_PCM_16, 2, 4}, {SF_FORMAT_PCM_24, 1, 3},
      {SF_FORMAT_PCM_24, 2, 6}, {SF_FORMAT_FLOAT, 1, 4},  {SF_FORMAT_DOUBLE, 2, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const auto path = folder.Path() / "tone.wav";
    WriteSecond(path, SF_FORMAT_WAV | c.format, c.channels);
    const Result<DecodedWave> result = DecodeWaveFile(path.string());
    ASSERT_TRUE(result) << result.reason();
    const FileFrames& file = result->file;
    EXPECT_EQ(file.frames, 8000u);
    EXPECT_EQ(file.bytes, 8000 * c.frameBytes);
    // The last byte of a frame still belongs to it: with 3-byte frames, offset 3602 is in frame
    // 1200, which starts at 3600.
    EXPECT_EQ(file.FrameAt(1200 * c.frameBytes + c.frameBytes - 1), 1200u);
    EXPECT_EQ(file.OffsetOf(1200), 1200 * c.frameBytes);
    // The edges of the data: with 3-byte frames, 23999 is the last byte of frame 7999, and 24000
    // is past the end and in no frame.
    EXPECT_EQ(file.FrameAt(file.bytes - 1), 7999u);
    EXPECT_EQ(file.FrameAt(file.bytes), std::nullopt);
  }
}

TEST(WaveDecoder, ReadsAFileWhosePathIsLongerThanLibsndfileTakes) {
  testing::TempFolder folder;
  std::filesystem::path deep = folder.Path();
  // Each folder adds 201 characters with its separator. A name of 200 stays under the usual limit
  // of 255, so only the path as a whole is too long.
  while (deep.string().size() < 1100)
    deep /= std::string(200, 'd');
  std::filesystem::create_directories(deep);
  const auto path = deep / "tone.wav";
  testing::WriteTone(folder.Path() / "tone.wav", {.seconds = 0.1});  // the writer has the limit
  std::filesystem::rename(folder.Path() / "tone.wav", path);
  ASSERT_GE(path.string().size(), 1024u);
  const Result<DecodedWave> result = DecodeWaveFile(path.string());
  ASSERT_TRUE(result) << result.reason();
  EXPECT_EQ(result->Frames(), 2205u);
}

TEST(WaveDecoder, AFileThatWouldPassTheBudgetIsRefusedUntilHeldSamplesGo) {
  testing::TempFolder folder;
  const auto path = folder.Path() / "tone.wav";
  testing::WriteTone(path, {.seconds = 0.1});  // 4410 bytes of samples
  // Declared before the results, so it outlives them. It has room for two decodes of 4410 bytes,
  // 8820 in all, but not for a third, which would make 13230.
  SampleBudget budget(10000);
  // Held in optionals so that reset can end each result at a chosen moment.
  std::optional<Result<DecodedWave>> first = DecodeWaveFile(path.string(), &budget);
  std::optional<Result<DecodedWave>> second = DecodeWaveFile(path.string(), &budget);
  ASSERT_TRUE(*first && *second);
  EXPECT_EQ(budget.HeldBytes(), 8820u);
  const Result<DecodedWave> third = DecodeWaveFile(path.string(), &budget);
  ASSERT_FALSE(third);
  EXPECT_EQ(third.reason(), "past the budget for decoded samples");
  first.reset();
  // This result is a temporary and gone by the end of the line, so only the second still holds
  // bytes afterwards.
  EXPECT_TRUE(DecodeWaveFile(path.string(), &budget));
  second.reset();
  EXPECT_EQ(budget.HeldBytes(), 0u);
}

}  // namespace
}  // namespace tripfield
