/*
 * Measures timing, level and pitch from a sound's samples. The time measures share one path: take
 * the largest absolute sample, turn a distance in dB into an amplitude threshold, then search from
 * either end for a sample that reaches it. Pitch goes through a windowed, zero-padded FFT instead.
 * Everything is relative to the sound itself, so overall volume does not shift the results.
 */
#include "tests/soundpack/sound_measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>

namespace tripfield::test {
namespace {

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples)
    peak = std::max(peak, std::fabs(s));
  return peak;
}

// Equality counts, so silence, whose threshold is 0, matches at index 0. With no match the result
// is samples.size().
std::size_t FirstAbove(const std::vector<float>& samples, float threshold) {
  auto it = std::find_if(samples.begin(), samples.end(),
                         [threshold](float s) { return std::fabs(s) >= threshold; });
  return static_cast<std::size_t>(it - samples.begin());
}

// On empty input the subtraction wraps to the largest size_t, and the + 1 in ActiveSeconds brings
// it back to 0.
std::size_t LastAbove(const std::vector<float>& samples, float threshold) {
  auto it = std::find_if(samples.rbegin(), samples.rend(),
                         [threshold](float s) { return std::fabs(s) >= threshold; });
  return samples.size() - 1 - static_cast<std::size_t>(it - samples.rbegin());
}

// The divisor is 20 because samples are amplitudes: 40 dB down is 0.01 of the peak, 60 dB down is
// 0.001.
float BelowPeak(const std::vector<float>& samples, double db) {
  return static_cast<float>(Peak(samples) * std::pow(10.0, -db / 20.0));
}

// Works in place and unscaled; a.size() must be a power of two, since the blocks double in length
// up to n.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Bit-reversed reordering: with n = 8, element 1 (001) trades places with 4 (100). Testing i < j
  // swaps a pair once; a second swap would undo it.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    double angle = -2.0 * std::numbers::pi / double(len);
    std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        std::complex<double> u = a[i + k];
        std::complex<double> v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

}  // namespace

std::vector<float> ToFloat(const std::vector<std::int16_t>& pcm) {
  std::vector<float> samples(pcm.size());
  for (std::size_t i = 0; i < pcm.size(); ++i)
    samples[i] = float(pcm[i]) / 32768.0f;
  return samples;
}

double LeadingSilenceMs(const std::vector<float>& samples, int sampleRate) {
  return 1000.0 * double(FirstAbove(samples, BelowPeak(samples, 40.0))) / sampleRate;
}

double ActiveSeconds(const std::vector<float>& samples, int sampleRate) {
  float threshold = BelowPeak(samples, 30.0);
  return double(LastAbove(samples, threshold) - FirstAbove(samples, threshold) + 1) / sampleRate;
}

double EndingBelowPeakDb(const std::vector<float>& samples, int sampleRate) {
  float peak = Peak(samples);
  // Silence has no level to compare with, and going on would divide 0 by 0.
  if (peak <= 0.0f) return 0.0;
  std::size_t end = LastAbove(samples, BelowPeak(samples, 60.0)) + 1;
  std::size_t from = end - std::min(end, static_cast<std::size_t>(sampleRate / 1000));
  std::vector<float> last(samples.begin() + static_cast<std::ptrdiff_t>(from),
                          samples.begin() + static_cast<std::ptrdiff_t>(end));
  return 20.0 * std::log10(double(peak) / double(Peak(last)));
}

double DominantHz(const std::vector<float>& samples, int sampleRate) {
  std::size_t n = 1;
  while (n < samples.size())
    n <<= 1;
  n = std::max<std::size_t>(n * 2, 8192);  // padding for a finer frequency grid
  std::vector<std::complex<double>> spectrum(n);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(samples.size()));
    spectrum[i] = double(samples[i]) * hann;
  }
  Fft(spectrum);
  std::size_t best = 1;
  // Bin 0 is the constant offset, not a tone, and for real samples the upper half mirrors the
  // lower.
  for (std::size_t k = 1; k < n / 2; ++k) {
    if (std::abs(spectrum[k]) > std::abs(spectrum[best])) best = k;
  }
  return double(best) * sampleRate / double(n);
}

}  // namespace tripfield::test
