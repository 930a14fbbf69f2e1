// tripfield-speech-measure OUTDIR FILE...: for each wave file one line of figures, tab separated
//   name  seconds  loudness_lufs  true_peak_db  sample_peak_db  leading_silence_ms
// and OUTDIR/NAME.raw, the sound as a recogniser hears it: 16 kHz, 16-bit mono, over a noise
// floor at -60 dBFS, so that digital silence does not help a voice.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/soundpack/levels.h"
#include "tools/soundpack/resample.h"
#include "tools/soundpack/wave_file.h"

namespace {

constexpr int RecogniserRate = 16000;
constexpr double NoiseFloorDb = -60.0;

// The first channel, at the pack's rate, whatever the file holds.
tripfield::Samples ReadMono(const tripfield::WaveFacts& facts) {
  int channels = std::max(1, facts.channels);
  tripfield::Samples samples(facts.samples.size() / std::size_t(channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = float(facts.samples[i * std::size_t(channels)]) / 32768.0f;
  }
  return tripfield::Resample(samples, facts.sampleRate, tripfield::PackSampleRate);
}

double LeadingSilenceMs(const tripfield::Samples& samples) {
  float peak = 0.0f;
  for (float s : samples)
    peak = std::max(peak, std::fabs(s));
  auto first = std::find_if(samples.begin(), samples.end(),
                            [peak](float s) { return std::fabs(s) >= peak * 0.01f; });
  return 1000.0 * double(first - samples.begin()) / tripfield::PackSampleRate;
}

bool WriteForRecogniser(const tripfield::Samples& samples, const std::filesystem::path& path) {
  tripfield::Samples heard =
      tripfield::Resample(samples, tripfield::PackSampleRate, RecogniserRate);
  // Uniform noise of this RMS, from a fixed sequence so that every run hears the same.
  const double noise = std::pow(10.0, NoiseFloorDb / 20.0) * std::sqrt(3.0);
  std::uint32_t state = 12345;
  std::vector<std::int16_t> pcm(heard.size());
  for (std::size_t i = 0; i < heard.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    double n = (double(state >> 8) / double(1u << 24) * 2.0 - 1.0) * noise;
    double v = std::round((double(heard[i]) + n) * 32767.0);
    pcm[i] = static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tripfield-speech-measure OUTDIR FILE...\n");
    return 2;
  }
  std::filesystem::path outdir = argv[1];
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    std::filesystem::path file = argv[i];
    tripfield::WaveFacts facts = tripfield::ReadWave(file);
    if (!facts.error.empty() || facts.sampleRate <= 0) {
      std::fprintf(stderr, "tripfield-speech-measure: %s\n", facts.error.c_str());
      status = 1;
      continue;
    }
    tripfield::Samples samples = ReadMono(facts);
    std::string name = file.filename().string();
    if (!WriteForRecogniser(samples, outdir / (name + ".raw"))) {
      std::fprintf(stderr, "tripfield-speech-measure: cannot write into %s\n", outdir.c_str());
      return 1;
    }
    std::printf("%s\t%.3f\t%.2f\t%.2f\t%.2f\t%.2f\n", name.c_str(),
                double(samples.size()) / tripfield::PackSampleRate,
                tripfield::LoudnessLufs(samples), tripfield::TruePeakDb(samples),
                tripfield::PeakDb(samples), LeadingSilenceMs(samples));
  }
  return status;
}
