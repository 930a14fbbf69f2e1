/*
 * Converts one channel of float samples to another rate in a single libsoxr call, returning an
 * empty result if the library reports an error.
 */
#include "tools/soundpack/resample.h"

#include <soxr.h>

#include <cmath>

namespace tripfield {

Samples Resample(const Samples& input, int fromRate, int toRate) {
  if (fromRate == toRate || input.empty() || fromRate <= 0 || toRate <= 0) return input;
  double ratio = double(toRate) / double(fromRate);
  // Room for the rounded-up length plus one: 1600 samples from 16000 to 44100 Hz need 4410, so
  // 4411 are allocated, then cut to `done`.
  Samples output(static_cast<std::size_t>(std::ceil(double(input.size()) * ratio)) + 1);
  soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
  std::size_t done = 0;
  soxr_error_t error = soxr_oneshot(fromRate, toRate, 1, input.data(), input.size(), nullptr,
                                    output.data(), output.size(), &done, &io, &quality, nullptr);
  if (error != nullptr) return {};
  output.resize(done);
  return output;
}

}  // namespace tripfield
