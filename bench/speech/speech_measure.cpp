// tripfield-speech-measure [--seed N] [--music FILE --music-volume V] OUTDIR FILE...
// For each wave file one line of figures of the recording itself, tab separated
//   name  seconds  loudness_lufs  true_peak_db  sample_peak_db  leading_silence_ms
// and OUTDIR/NAME.raw, the sound as a recogniser hears it: 16 kHz, 16-bit mono, over a noise
// floor at -60 dBFS, so that digital silence does not help a voice. The seed draws the noise;
// with --music the file is heard over the music too, at V hundredths of a dB (the game's unit),
// from a place in the song that the seed and the file's name choose.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tools/soundpack/levels.h"
#include "tools/soundpack/resample.h"
#include "tools/soundpack/wave_file.h"

namespace {

constexpr int RecogniserRate = 16000;
constexpr double NoiseFloorDb = -60.0;

// At the pack's rate, whatever the file holds: the first channel of a voice, the mean of all
// channels of the music, as a listener's two ears add up a centred voice and a stereo song.
tripfield::Samples ReadMono(const tripfield::WaveFacts& facts, bool meanOfChannels) {
  const auto channels = std::size_t(std::max(1, facts.channels));
  const std::size_t used = meanOfChannels ? channels : 1;
  tripfield::Samples samples(facts.samples.size() / channels);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    float sum = 0.0f;
    for (std::size_t c = 0; c < used; ++c)
      sum += float(facts.samples[i * channels + c]);
    samples[i] = sum / float(used) / 32768.0f;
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

// One generator per file, from the seed and the name: a file hears the same draw whatever
// else is measured with it.
std::mt19937 DrawFor(std::uint32_t seed, std::string_view name) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : name)
    hash = (hash ^ std::uint8_t(c)) * 16777619u;
  std::seed_seq sequence{seed, hash};
  return std::mt19937(sequence);
}

// The music under the voice, looping, from a place the draw chooses.
void AddMusic(tripfield::Samples& samples, const tripfield::Samples& music, double gain,
              std::mt19937& draw) {
  if (music.empty()) return;
  std::size_t at = draw() % music.size();
  for (float& s : samples) {
    s += float(gain) * music[at];
    at = (at + 1) % music.size();
  }
}

bool WriteForRecogniser(const tripfield::Samples& samples, std::mt19937& draw,
                        const std::filesystem::path& path) {
  tripfield::Samples heard =
      tripfield::Resample(samples, tripfield::PackSampleRate, RecogniserRate);
  // Uniform noise of this RMS.
  const double noise = std::pow(10.0, NoiseFloorDb / 20.0) * std::sqrt(3.0);
  std::vector<std::int16_t> pcm(heard.size());
  for (std::size_t i = 0; i < heard.size(); ++i) {
    double n = (double(draw()) / 4294967296.0 * 2.0 - 1.0) * noise;
    double v = std::round((double(heard[i]) + n) * 32767.0);
    pcm[i] = static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
  return bool(out);
}

int Usage() {
  std::fprintf(stderr,
               "usage: tripfield-speech-measure [--seed N] [--music FILE --music-volume V] "
               "OUTDIR FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t seed = 1;
  std::string musicFile;
  double musicVolume = 0.0;  // hundredths of a dB
  int arg = 1;
  try {
    for (; arg + 1 < argc && std::string_view(argv[arg]).starts_with("--"); arg += 2) {
      const std::string_view option = argv[arg];
      if (option == "--seed") {
        seed = std::uint32_t(std::stoul(argv[arg + 1]));
      } else if (option == "--music") {
        musicFile = argv[arg + 1];
      } else if (option == "--music-volume") {
        musicVolume = std::stod(argv[arg + 1]);
      } else {
        return Usage();
      }
    }
  } catch (const std::exception&) {  // a number that is not one
    return Usage();
  }
  if (argc - arg < 2) return Usage();
  tripfield::Samples music;
  if (!musicFile.empty()) {
    tripfield::Result<tripfield::WaveFacts> facts = tripfield::ReadWave(musicFile);
    if (!facts || facts->sampleRate <= 0) {
      std::fprintf(stderr, "tripfield-speech-measure: %s\n", facts ? "" : facts.reason().c_str());
      return 1;
    }
    music = ReadMono(*facts, true);
  }
  const double musicGain = std::pow(10.0, musicVolume / 2000.0);

  std::filesystem::path outdir = argv[arg];
  int status = 0;
  for (int i = arg + 1; i < argc; ++i) {
    std::filesystem::path file = argv[i];
    tripfield::Result<tripfield::WaveFacts> facts = tripfield::ReadWave(file);
    if (!facts || facts->sampleRate <= 0) {
      std::fprintf(stderr, "tripfield-speech-measure: %s\n", facts ? "" : facts.reason().c_str());
      status = 1;
      continue;
    }
    tripfield::Samples samples = ReadMono(*facts, false);
    std::string name = file.filename().string();
    std::printf("%s\t%.3f\t%.2f\t%.2f\t%.2f\t%.2f\n", name.c_str(),
                double(samples.size()) / tripfield::PackSampleRate,
                tripfield::LoudnessLufs(samples), tripfield::TruePeakDb(samples),
                tripfield::PeakDb(samples), LeadingSilenceMs(samples));
    std::mt19937 draw = DrawFor(seed, name);
    AddMusic(samples, music, musicGain, draw);
    if (!WriteForRecogniser(samples, draw, outdir / (name + ".raw"))) {
      std::fprintf(stderr, "tripfield-speech-measure: cannot write into %s\n", outdir.c_str());
      return 1;
    }
  }
  return status;
}
