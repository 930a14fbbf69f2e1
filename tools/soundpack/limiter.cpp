#include "tools/soundpack/limiter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>

#include "tools/soundpack/resample.h"

namespace tripfield {
namespace {

// The peaks between samples are found at four times the rate, as a true-peak meter finds them.
constexpr int Oversampling = 4;
// The limiter aims a little under the ceiling: the gain moves between samples too.
constexpr double MarginDb = 0.1;
constexpr int LoudnessRounds = 8;
// A step is at most four times the loudness missing, and the limiter takes at most 12 dB off a
// peak: a sound peaky throughout (a buzz of narrow pulses) is left a little quiet, not flattened.
constexpr double MinimumSlope = 0.25;
constexpr double MostLimitingDb = 12.0;
constexpr double LoudnessTolerance = 0.02;  // LU

double FromDb(double db) {
  return std::pow(10.0, db / 20.0);
}

// For each sample, the largest magnitude of the band-limited wave within half a sample of it.
std::vector<double> TruePeaks(const Samples& samples) {
  Samples up = Resample(samples, PackSampleRate, PackSampleRate * Oversampling);
  std::vector<double> peaks(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    double peak = std::fabs(samples[i]);
    std::size_t centre = i * Oversampling;
    std::size_t from = centre >= Oversampling / 2 ? centre - Oversampling / 2 : 0;
    std::size_t to = std::min(up.size(), centre + Oversampling / 2 + 1);
    for (std::size_t j = from; j < to; ++j)
      peak = std::max(peak, double(std::fabs(up[j])));
    peaks[i] = peak;
  }
  return peaks;
}

// The smallest of need[i .. i + window], for every i.
std::vector<double> MinimumAhead(const std::vector<double>& need, std::size_t window) {
  std::vector<double> out(need.size());
  std::deque<std::size_t> candidates;  // indices of increasing values
  for (std::size_t k = need.size(); k-- > 0;) {
    while (!candidates.empty() && need[candidates.back()] >= need[k])
      candidates.pop_back();
    candidates.push_back(k);
    while (candidates.front() > k + window)
      candidates.pop_front();
    out[k] = need[candidates.front()];
  }
  return out;
}

}  // namespace

void LimitTruePeak(Samples& samples, double ceilingDb) {
  if (samples.empty()) return;
  const double ceiling = FromDb(ceilingDb - MarginDb);
  const auto window = static_cast<std::size_t>(LimiterLookaheadMs * PackSampleRate / 1000.0);
  const double release = 1.0 - std::exp(-1000.0 / (LimiterReleaseMs * PackSampleRate));

  std::vector<double> need = TruePeaks(samples);
  for (double& g : need)
    g = g > ceiling ? ceiling / g : 1.0;
  // Held over the lookahead, so that the attack below is complete when the peak comes; then
  // let go exponentially. Every value stays at or below the gain each sample of the window needs.
  std::vector<double> gain = MinimumAhead(need, window);
  for (std::size_t i = 1; i < gain.size(); ++i)
    gain[i] = std::min(gain[i], gain[i - 1] + (1.0 - gain[i - 1]) * release);
  // The attack: the mean of the last window + 1 values, each of them no more than the gain this
  // sample needs (it lies inside each one's lookahead), so the mean is no more either.
  double sum = gain[0] * double(window + 1);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    sum += gain[i] - gain[i >= window + 1 ? i - window - 1 : 0];
    samples[i] = static_cast<float>(samples[i] * sum / double(window + 1));
  }
  // Should the moving gain still have let a peak through, the last fraction of a decibel goes.
  double over = TruePeakDb(samples) - ceilingDb;
  if (over > 0.0) {
    auto scale = static_cast<float>(FromDb(-over));
    for (float& s : samples)
      s *= scale;
  }
}

void NormaliseSpeech(Samples& samples, double loudnessLufs) {
  double loudness = LoudnessLufs(samples);
  if (loudness <= -300.0) return;
  // The gain before the limiter, found by the secant method: the more the limiter takes, the
  // less each decibel of gain adds to the loudness.
  const double mostGainDb = PackCeilingDb - TruePeakDb(samples) + MostLimitingDb;
  double gainDb = std::min(loudnessLufs - loudness, mostGainDb);
  double lastGainDb = 0.0;
  double lastLoudness = loudness;
  Samples limited;
  for (int round = 0; round < LoudnessRounds; ++round) {
    limited = samples;
    auto gain = static_cast<float>(FromDb(gainDb));
    for (float& s : limited)
      s *= gain;
    LimitTruePeak(limited, PackCeilingDb);
    double reached = LoudnessLufs(limited);
    double missing = loudnessLufs - reached;
    if (std::fabs(missing) < LoudnessTolerance) break;
    double slope = (reached - lastLoudness) / (gainDb - lastGainDb);
    slope = std::clamp(std::isfinite(slope) ? slope : 1.0, MinimumSlope, 1.0);
    lastGainDb = gainDb;
    lastLoudness = reached;
    gainDb = std::min(gainDb + missing / slope, mostGainDb);
  }
  samples = std::move(limited);
}

}  // namespace tripfield
