/*
 * Makes the sound files and the temporary folders that tests work in. WriteTone computes the sine
 * as floats and leaves the conversion to the chosen sample format to libsndfile.
 */
#include "tests/support/wave_writer.h"

#include <sndfile.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace tripfield::testing {

void WriteTone(const std::filesystem::path& path, const ToneSpec& spec) {
  SF_INFO info{};
  info.samplerate = spec.sampleRate;
  info.channels = spec.channels;
  int subtype = SF_FORMAT_PCM_16;
  switch (spec.bitsPerSample) {
    case 8:
      subtype = SF_FORMAT_PCM_U8;
      break;
    case 24:
      subtype = SF_FORMAT_PCM_24;
      break;
    case 32:
      subtype = SF_FORMAT_FLOAT;
      break;
    // Any other width is written as 16-bit PCM.
    default:
      break;
  }
  info.format = SF_FORMAT_WAV | subtype;
  SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
  if (file == nullptr) throw std::runtime_error("cannot write " + path.string());
  // Rounded to whole frames: 0.5 seconds at 22050 a second give 11025.
  const auto frames = static_cast<std::size_t>(std::lround(spec.seconds * spec.sampleRate));
  std::vector<float> samples(frames * static_cast<std::size_t>(spec.channels));
  constexpr double TwoPi = 6.283185307179586;
  for (std::size_t f = 0; f < frames; ++f) {
    const double v = spec.amplitude *
                     std::sin(TwoPi * spec.frequency * static_cast<double>(f) / spec.sampleRate);
    for (int c = 0; c < spec.channels; ++c) {
      // Channels are interleaved and carry the same value: in stereo, frame 3 of channel 1 is
      // sample 7.
      samples[f * static_cast<std::size_t>(spec.channels) + static_cast<std::size_t>(c)] =
          static_cast<float>(v);
    }
  }
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
}

TempFolder::TempFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (;;) {
    path_ = std::filesystem::temp_directory_path() /
            ("tripfield-test-" + std::to_string(random() % 1000000000ULL));
    // False means the name is already taken, so another is drawn; other errors throw.
    if (std::filesystem::create_directory(path_)) return;
  }
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tripfield::testing
