#include "bench/mix/mix_loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>

namespace tripfield::bench {

namespace {

constexpr double Silent = -200.0;

// The spans, clipped to the mix, fed to a measure of two channels.
void Feed(ebur128_state* state, const std::vector<float>& mix, const std::vector<Span>& spans) {
  const long frames = static_cast<long>(mix.size() / 2);
  for (const Span& span : spans) {
    const long begin = std::clamp(span.begin, 0L, frames);
    const long end = std::clamp(span.end, begin, frames);
    if (end > begin)
      ebur128_add_frames_float(state, mix.data() + 2 * begin,
                               static_cast<std::size_t>(end - begin));
  }
}

double Finite(int status, double lufs) {
  return status == EBUR128_SUCCESS && std::isfinite(lufs) ? lufs : Silent;
}

}  // namespace

double IntegratedLufs(const std::vector<float>& mix, int rate, const std::vector<Span>& spans) {
  ebur128_state* state = ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_I);
  if (state == nullptr) return Silent;
  Feed(state, mix, spans);
  double lufs = Silent;
  const int status = ebur128_loudness_global(state, &lufs);
  ebur128_destroy(&state);
  return Finite(status, lufs);
}

double SpanLufs(const std::vector<float>& mix, int rate, Span span) {
  // The momentary measure's 400 ms window, read once per 400 ms fed, gives the energy of each
  // piece without a longer window (which libebur128 is slow to make); the last piece is padded
  // with silence and the sum shared out over the span's own length.
  constexpr unsigned long WindowMs = 400;
  const long frames = static_cast<long>(mix.size() / 2);
  const long begin = std::clamp(span.begin, 0L, frames);
  const long end = std::clamp(span.end, begin, frames);
  if (end <= begin) return Silent;
  ebur128_state* state = ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_M);
  if (state == nullptr) return Silent;
  const long window = rate * static_cast<long>(WindowMs) / 1000;
  const std::vector<float> silence(static_cast<std::size_t>(2 * window), 0.0f);
  double energy = 0;
  for (long at = begin; at < end; at += window) {
    const long piece = std::min(window, end - at);
    ebur128_add_frames_float(state, mix.data() + 2 * at, static_cast<std::size_t>(piece));
    if (piece < window)
      ebur128_add_frames_float(state, silence.data(), static_cast<std::size_t>(window - piece));
    double lufs = Silent;
    if (ebur128_loudness_window(state, WindowMs, &lufs) == EBUR128_SUCCESS && std::isfinite(lufs))
      energy += std::pow(10.0, (lufs + 0.691) / 10.0) * static_cast<double>(window);
  }
  ebur128_destroy(&state);
  if (energy <= 0) return Silent;
  return -0.691 + 10.0 * std::log10(energy / static_cast<double>(end - begin));
}

}  // namespace tripfield::bench
