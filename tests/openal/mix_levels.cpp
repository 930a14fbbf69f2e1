/*
 * Turns interleaved stereo samples into figures a test can compare: levels in dB, the end of the
 * sound, and pitch. Times in seconds become frame numbers through the mix's rate. The level and
 * pitch measures clamp them to the frames that exist, so a window reaching past the end is
 * shortened instead of read out of bounds. The search for gaps is built on the level measure.
 */
#include "mix_levels.h"

#include <algorithm>
#include <cmath>

namespace tripfield::test {

namespace {

// The lowest level LevelDb returns, which also replaces log10(0), minus infinity.
constexpr double Silent = -200.0;

}  // namespace

double AmplitudeDb(double amplitude) {
  return 20.0 * std::log10(amplitude);
}

double Mix::Seconds() const {
  return static_cast<double>(samples.size() / 2) / rate;
}

void Mix::Append(const Mix& more) {
  samples.insert(samples.end(), more.samples.begin(), more.samples.end());
}

double Mix::LevelDb(int channel, double from, double to) const {
  const std::size_t frames = samples.size() / 2;
  const auto first = std::min(frames, static_cast<std::size_t>(std::max(0.0, from * rate)));
  const auto last = std::min(frames, static_cast<std::size_t>(std::max(0.0, to * rate)));
  if (last <= first) return Silent;
  double sum = 0.0;
  for (std::size_t f = first; f < last; ++f) {
    const double value = samples[f * 2 + static_cast<std::size_t>(channel)];
    sum += value * value;
  }
  const double rms = std::sqrt(sum / static_cast<double>(last - first));
  // A sine's amplitude is its RMS times the square root of 2.
  return rms > 0.0 ? std::max(Silent, AmplitudeDb(rms * std::sqrt(2.0))) : Silent;
}

double Mix::EndOfSound(float threshold) const {
  // Two samples make a frame, so index 5 lies in frame 2 and the answer is 3 / rate, the time at
  // which that frame is over.
  for (std::size_t i = samples.size(); i > 0; --i) {
    if (std::fabs(samples[i - 1]) > threshold) return static_cast<double>((i - 1) / 2 + 1) / rate;
  }
  return 0.0;
}

double Mix::PitchHz(int channel, double from, double to) const {
  const std::size_t frames = samples.size() / 2;
  const auto first = std::min(frames, static_cast<std::size_t>(std::max(0.0, from * rate)));
  const auto last = std::min(frames, static_cast<std::size_t>(std::max(0.0, to * rate)));
  auto at = [&](std::size_t f) { return samples[f * 2 + static_cast<std::size_t>(channel)]; };
  double firstCrossing = -1.0;
  double lastCrossing = -1.0;
  int crossings = 0;
  for (std::size_t f = first + 1; f < last; ++f) {
    const double a = at(f - 1);
    const double b = at(f);
    if (!(a < 0.0 && b >= 0.0)) continue;
    // Between the two frames, where the line through them meets zero.
    const double crossing = static_cast<double>(f - 1) + a / (a - b);
    if (firstCrossing < 0.0) firstCrossing = crossing;
    lastCrossing = crossing;
    ++crossings;
  }
  if (crossings < 2) return 0.0;
  // Crossings enclose one cycle fewer than their number: 11 of them spread over 500 frames at
  // 44100 Hz give 10 * 44100 / 500 = 882 Hz.
  return (crossings - 1) * rate / (lastCrossing - firstCrossing);
}

double Mix::QuietestDb(double from, double to) const {
  constexpr double Window = 0.01;
  // Starts at +200, which is also the answer when the range is shorter than one window.
  double quietest = -Silent;
  for (double at = from; at + Window <= to; at += Window) {
    quietest = std::min({quietest, LevelDb(0, at, at + Window), LevelDb(1, at, at + Window)});
  }
  return quietest;
}

}  // namespace tripfield::test
