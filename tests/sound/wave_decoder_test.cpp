#include "sound/wave_decoder.h"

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
    const DecodeResult result = DecodeWaveFile(path.string());
    ASSERT_TRUE(result.wave) << c.bits << " bits: " << result.error;
    EXPECT_EQ(result.wave->bitsPerSample, c.bitsOut);
    EXPECT_EQ(result.wave->channels, c.channels);
    EXPECT_EQ(result.wave->sampleRate, c.rate);
    EXPECT_EQ(result.wave->Frames(), static_cast<std::size_t>(c.rate / 5));
    // The tone keeps its level, amplitude 0.5, whatever the format.
    int peak = 0;
    for (std::size_t i = 0; i + 1 < result.wave->data.size(); i += 2) {
      if (c.bitsOut == 8) {
        peak = std::max(peak, std::abs(result.wave->data[i] - 128) * 256);
      } else {
        const auto v =
            static_cast<std::int16_t>(result.wave->data[i] | result.wave->data[i + 1] << 8);
        peak = std::max(peak, std::abs(int(v)));
      }
    }
    EXPECT_NEAR(peak, 16384, 400) << c.bits << " bits";
  }
}

TEST(WaveDecoder, PcmKeepsTheFilesOwnBytes) {
  testing::TempFolder folder;
  for (int bits : {8, 16}) {
    const auto path = folder.Path() / "tone.wav";
    testing::WriteTone(path, {.seconds = 0.04, .bitsPerSample = bits});
    const auto file = ReadBytes(path);
    const DecodeResult result = DecodeWaveFile(path.string());
    ASSERT_TRUE(result.wave);
    // The canonical header is 44 bytes; the data follows it unchanged.
    ASSERT_EQ(file.size(), 44 + result.wave->data.size());
    EXPECT_TRUE(std::equal(result.wave->data.begin(), result.wave->data.end(),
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
  WriteBytes(truncated, std::vector<char>(bytes.begin(), bytes.begin() + 1000));
  const auto empty = folder.Path() / "empty.wav";
  testing::WriteTone(empty, {.seconds = 0});
  const auto threeChannels = folder.Path() / "three.wav";
  testing::WriteTone(threeChannels, {.seconds = 0.1, .channels = 3});
  const auto aiff = folder.Path() / "tone.aiff";
  {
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
    const DecodeResult result = DecodeWaveFile(path.string());
    EXPECT_FALSE(result.wave) << path;
    EXPECT_FALSE(result.error.empty()) << path;
  }
}

}  // namespace
}  // namespace tripfield
