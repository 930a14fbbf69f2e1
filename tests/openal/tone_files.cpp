/*
 * Writes the tests' input files: sine tones as WAV through libsndfile, which converts the computed
 * doubles to the chosen sample format, and plain text.
 */
#include "tone_files.h"

#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace tripfield::test {

std::string TempFolder::WriteTone(const std::string& name, const ToneSpec& spec) const {
  const std::string path = Path() / name;
  SF_INFO info{};
  info.samplerate = spec.sampleRate;
  info.channels = spec.channels;
  // A bit depth other than 8, 24 or 32 gives 16-bit samples.
  const int subtype = spec.bits == 8    ? SF_FORMAT_PCM_U8
                      : spec.bits == 24 ? SF_FORMAT_PCM_24
                      : spec.bits == 32 ? SF_FORMAT_FLOAT
                                        : SF_FORMAT_PCM_16;
  info.format = SF_FORMAT_WAV | subtype;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error("cannot write " + path);

  // Rounded to whole frames: 0.25 s at 22050 Hz is 5512.5, which becomes 5513.
  const auto frames = static_cast<std::size_t>(std::lround(spec.seconds * spec.sampleRate));
  const auto channels = static_cast<std::size_t>(spec.channels);
  std::vector<double> samples(frames * channels);
  for (std::size_t f = 0; f < frames; ++f) {
    const double wave =
        std::sin(2.0 * std::numbers::pi * spec.hz * static_cast<double>(f) / spec.sampleRate);
    samples[f * channels] = spec.amplitude * wave;
    if (channels == 2) samples[f * channels + 1] = spec.rightAmplitude * wave;
  }
  sf_writef_double(file, samples.data(), static_cast<sf_count_t>(frames));
  // Closing completes the file, so it comes before the path is handed out.
  sf_close(file);
  return path;
}

std::string TempFolder::WriteText(const std::string& name, const std::string& text) const {
  const std::string path = Path() / name;
  // The temporary stream closes at the end of this statement, so the text is written before the
  // return.
  std::ofstream(path) << text;
  return path;
}

}  // namespace tripfield::test
