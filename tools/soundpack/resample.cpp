#include "tools/soundpack/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace tripfield {

Samples Resample(const Samples& input, int fromRate, int toRate) {
  if (fromRate == toRate || input.empty() || fromRate <= 0 || toRate <= 0) return input;

  constexpr int halfTaps = 16;
  const double step = double(fromRate) / double(toRate);  // input samples per output sample
  // Going down in rate, the cut-off follows the lower Nyquist frequency to stop aliasing.
  const double cutoff = std::min(1.0, 1.0 / step) * 0.95;
  const double reach = halfTaps / cutoff;

  auto outputSize = static_cast<std::size_t>(std::floor(double(input.size()) / step));
  Samples output(outputSize);
  for (std::size_t n = 0; n < outputSize; ++n) {
    double centre = double(n) * step;
    auto from = static_cast<long>(std::ceil(centre - reach));
    auto to = static_cast<long>(std::floor(centre + reach));
    double sum = 0.0;
    for (long k = std::max(from, 0L); k <= to && k < static_cast<long>(input.size()); ++k) {
      double x = double(k) - centre;
      double arg = std::numbers::pi * cutoff * x;
      double sinc = std::fabs(arg) < 1e-9 ? 1.0 : std::sin(arg) / arg;
      double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / reach);  // Hann
      sum += double(input[static_cast<std::size_t>(k)]) * cutoff * sinc * window;
    }
    output[n] = static_cast<float>(sum);
  }
  return output;
}

}  // namespace tripfield
