#include "tools/soundpack/levels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tripfield {
namespace {

constexpr std::size_t BlockSamples = PackSampleRate / 100;
constexpr double SilenceBelowPeakDb = 45.0;
constexpr std::size_t LeadSamples = PackSampleRate * 2 / 1000;   // 2 ms
constexpr std::size_t TailSamples = PackSampleRate * 40 / 1000;  // 40 ms
constexpr std::size_t FadeSamples = PackSampleRate * 1 / 1000;   // 1 ms

double ToDb(double amplitude) {
  return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -300.0;
}

float PeakOf(const Samples& samples) {
  float peak = 0.0f;
  for (float s : samples)
    peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace

double PeakDb(const Samples& samples) {
  return ToDb(PeakOf(samples));
}

double GatedLevelDb(const Samples& samples) {
  std::vector<double> powers;
  for (std::size_t start = 0; start < samples.size(); start += BlockSamples) {
    std::size_t end = std::min(samples.size(), start + BlockSamples);
    double sum = 0.0;
    for (std::size_t i = start; i < end; ++i)
      sum += double(samples[i]) * double(samples[i]);
    powers.push_back(sum / double(end - start));
  }
  if (powers.empty()) return -300.0;
  double loudest = *std::max_element(powers.begin(), powers.end());
  if (loudest <= 0.0) return -300.0;
  double gate = loudest * 0.01;  // 20 dB below, in power
  double sum = 0.0;
  std::size_t count = 0;
  for (double p : powers) {
    if (p >= gate) sum += p, ++count;
  }
  return 10.0 * std::log10(sum / double(count));
}

void TrimSilence(Samples& samples) {
  float peak = PeakOf(samples);
  if (peak <= 0.0f) return;
  auto threshold = static_cast<float>(peak * std::pow(10.0, -SilenceBelowPeakDb / 20.0));
  auto loud = [threshold](float s) { return std::fabs(s) >= threshold; };

  std::size_t first = static_cast<std::size_t>(std::find_if(samples.begin(), samples.end(), loud) -
                                               samples.begin());
  std::size_t last = samples.size() - 1 -
                     static_cast<std::size_t>(std::find_if(samples.rbegin(), samples.rend(), loud) -
                                              samples.rbegin());
  std::size_t begin = first > LeadSamples ? first - LeadSamples : 0;
  std::size_t end = std::min(samples.size(), last + 1 + TailSamples);
  samples = Samples(samples.begin() + static_cast<std::ptrdiff_t>(begin),
                    samples.begin() + static_cast<std::ptrdiff_t>(end));

  std::size_t fadeIn = std::min(FadeSamples, first - begin);
  for (std::size_t i = 0; i < fadeIn; ++i)
    samples[i] *= float(i) / float(fadeIn);
  std::size_t fadeOut = std::min(TailSamples, samples.size());
  for (std::size_t i = 0; i < fadeOut; ++i) {
    samples[samples.size() - 1 - i] *= float(i) / float(fadeOut);
  }
}

void Normalise(Samples& samples) {
  float peak = PeakOf(samples);
  if (peak <= 0.0f) return;
  double toLevel = std::pow(10.0, (PackLevelDb - GatedLevelDb(samples)) / 20.0);
  double toCeiling = std::pow(10.0, PackCeilingDb / 20.0) / peak;
  auto gain = static_cast<float>(std::min(toLevel, toCeiling));
  for (float& s : samples)
    s *= gain;
}

}  // namespace tripfield
