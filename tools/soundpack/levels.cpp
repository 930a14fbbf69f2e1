#include "tools/soundpack/levels.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>

namespace tripfield {
namespace {

constexpr unsigned long GatingBlockMs = 400;
constexpr double SilenceBelowPeakDb = 45.0;
// Speech starts where it is within 40 dB of its peak: softer onsets are breath and noise, and
// a recording that starts later sounds late when the game strings words together.
constexpr double OnsetBelowPeakDb = 40.0;
constexpr std::size_t LeadSamples = PackSampleRate * 5 / 1000;      // 5 ms
constexpr std::size_t TailSamples = PackSampleRate * 40 / 1000;     // 40 ms
constexpr std::size_t FadeSamples = PackSampleRate * 1 / 1000;      // 1 ms
constexpr std::size_t ReleaseSamples = PackSampleRate * 40 / 1000;  // 40 ms

double ToDb(double amplitude) {
  return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -300.0;
}

float PeakOf(const Samples& samples) {
  float peak = 0.0f;
  for (float s : samples)
    peak = std::max(peak, std::fabs(s));
  return peak;
}

struct StateCloser {
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

// A meter that has heard the whole sound, or null when it cannot be made.
std::unique_ptr<ebur128_state, StateCloser> Measure(const Samples& samples, int mode) {
  std::unique_ptr<ebur128_state, StateCloser> state(ebur128_init(1, PackSampleRate, mode));
  if (!state || samples.empty()) return nullptr;
  if (ebur128_add_frames_float(state.get(), samples.data(), samples.size()) != EBUR128_SUCCESS) {
    return nullptr;
  }
  return state;
}

}  // namespace

double PeakDb(const Samples& samples) {
  return ToDb(PeakOf(samples));
}

double LoudnessLufs(const Samples& samples) {
  auto state = Measure(samples, EBUR128_MODE_I);
  if (!state) return -300.0;
  double lufs = -HUGE_VAL;
  unsigned long ms = static_cast<unsigned long>(samples.size() * 1000 / PackSampleRate);
  int result = ms < GatingBlockMs ? ebur128_loudness_window(state.get(), ms, &lufs)
                                  : ebur128_loudness_global(state.get(), &lufs);
  return result == EBUR128_SUCCESS && std::isfinite(lufs) ? lufs : -300.0;
}

double TruePeakDb(const Samples& samples) {
  auto state = Measure(samples, EBUR128_MODE_TRUE_PEAK);
  double peak = 0.0;
  if (!state || ebur128_true_peak(state.get(), 0, &peak) != EBUR128_SUCCESS) return -300.0;
  return ToDb(peak);
}

void TrimSilence(Samples& samples) {
  float peak = PeakOf(samples);
  if (peak <= 0.0f) return;
  auto above = [peak](double belowPeakDb) {
    auto threshold = static_cast<float>(peak * std::pow(10.0, -belowPeakDb / 20.0));
    return [threshold](float s) { return std::fabs(s) >= threshold; };
  };
  std::size_t first = static_cast<std::size_t>(
      std::find_if(samples.begin(), samples.end(), above(OnsetBelowPeakDb)) - samples.begin());
  std::size_t last = samples.size() - 1 -
                     static_cast<std::size_t>(
                         std::find_if(samples.rbegin(), samples.rend(), above(SilenceBelowPeakDb)) -
                         samples.rbegin());

  std::size_t begin = first > LeadSamples ? first - LeadSamples : 0;
  std::size_t end = last + 1 + TailSamples;
  samples.resize(std::max(samples.size(), end), 0.0f);
  samples = Samples(samples.begin() + static_cast<std::ptrdiff_t>(begin),
                    samples.begin() + static_cast<std::ptrdiff_t>(end));

  std::size_t fadeIn = std::min(FadeSamples, first - begin);
  for (std::size_t i = 0; i < fadeIn; ++i)
    samples[i] *= float(i) / float(fadeIn);
  // Voices stop in mid-sound: espeak-ng at the end of its last phoneme, the diphone voices of
  // flite often. So the last 40 ms of sound always fall to nothing (a raised cosine), as a
  // voice's own release does, and the tail after them is silence: the word ends, never clicks.
  std::size_t soundEnd = samples.size() - TailSamples;
  std::size_t release = std::min(ReleaseSamples, soundEnd - (first - begin));
  std::size_t releaseFrom = soundEnd - release;
  for (std::size_t i = 0; i < release; ++i) {
    double x = double(i + 1) / double(release);
    samples[releaseFrom + i] *= static_cast<float>(0.5 + 0.5 * std::cos(std::numbers::pi * x));
  }
  std::fill(samples.begin() + static_cast<std::ptrdiff_t>(soundEnd), samples.end(), 0.0f);
}

void Normalise(Samples& samples, double loudnessLufs) {
  double loudness = LoudnessLufs(samples);
  double peak = TruePeakDb(samples);
  if (loudness <= -300.0 || peak <= -300.0) return;
  double toLevel = std::pow(10.0, (loudnessLufs - loudness) / 20.0);
  double toCeiling = std::pow(10.0, (PackCeilingDb - peak) / 20.0);
  auto gain = static_cast<float>(std::min(toLevel, toCeiling));
  for (float& s : samples)
    s *= gain;
}

}  // namespace tripfield
