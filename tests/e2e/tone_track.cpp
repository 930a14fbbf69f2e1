/*
 * A recording becomes a list of sound names in four steps: decode it to mono, measure the level of
 * each known tone in short overlapping windows, find where each tone begins, and group beginnings
 * that fall close together. A tone is known throughout by its index, so the same `tones` in the
 * same order must go to every step. MedianLevel reads the measured levels directly, for sounds
 * whose loudness matters.
 */
#include "tests/e2e/tone_track.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sound/device/wave_decoder.h"

namespace tripfield::testing {

namespace {

constexpr double Pi = 3.141592653589793;
// Starting takes more windows than one, so a brief click is not taken for a sound; ending does
// too, so a short dip doesn't split one.
constexpr int WindowsToStart = 3;
constexpr int WindowsToEnd = 2;

}  // namespace

Result<MonoMix> ReadMix(const std::string& path) {
  const Result<DecodedWave> decoded = DecodeWaveFile(path);
  if (!decoded) return Failure{decoded.reason()};
  const DecodedWave& wave = *decoded;
  if (wave.bitsPerSample != 16) return Failure{"not 16-bit"};
  MonoMix mix;
  mix.sampleRate = wave.sampleRate;
  const auto channels = static_cast<std::size_t>(wave.channels);
  // Made at its size: a resize from empty trips GCC's -Wnull-dereference at -O3.
  mix.samples = std::vector<float>(wave.Frames());
  for (std::size_t f = 0; f < mix.samples.size(); ++f) {
    double sum = 0;
    for (std::size_t c = 0; c < channels; ++c) {
      // Samples are interleaved, two bytes each: frame 5, channel 1 of a stereo file starts at
      // byte 2 * (5 * 2 + 1) = 22.
      const std::size_t at = 2 * (f * channels + c);
      // The low byte comes first, and the cast restores the sign: 0xC000 becomes -16384, or -0.5.
      sum += static_cast<std::int16_t>(wave.data[at] | (wave.data[at + 1] << 8)) / 32768.0;
    }
    mix.samples[f] = static_cast<float>(sum / static_cast<double>(channels));
  }
  return mix;
}

// Runs the Goertzel recurrence, which yields one frequency's strength without a full transform. At
// 48000 Hz, 0.02 s and 0.01 s give windows of 960 samples, 480 apart. The hop must reach one
// sample, or the loop wouldn't advance.
ToneLevels MeasureTones(const MonoMix& mix, const std::vector<ToneSound>& tones,
                        double windowSeconds, double hopSeconds) {
  const auto window = static_cast<std::size_t>(windowSeconds * mix.sampleRate);
  const auto hop = static_cast<std::size_t>(hopSeconds * mix.sampleRate);
  std::vector<double> hann(window);
  double gain = 0;
  for (std::size_t n = 0; n < window; ++n) {
    hann[n] = 0.5 - 0.5 * std::cos(2 * Pi * static_cast<double>(n) / static_cast<double>(window));
    gain += hann[n];
  }

  ToneLevels levels;
  levels.hopSeconds = hopSeconds;
  levels.level.resize(tones.size());
  // A last stretch shorter than a window is not measured.
  for (std::size_t start = 0; start + window <= mix.samples.size(); start += hop) {
    for (std::size_t t = 0; t < tones.size(); ++t) {
      const double coefficient = 2 * std::cos(2 * Pi * tones[t].frequency / mix.sampleRate);
      double s1 = 0;
      double s2 = 0;
      for (std::size_t n = 0; n < window; ++n) {
        const double s = mix.samples[start + n] * hann[n] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
      }
      // Rounding can push this just below zero, hence the clamp before the root.
      const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
      // A sine of amplitude A gives |X| = A * gain / 2.
      levels.level[t].push_back(2 * std::sqrt(std::max(power, 0.0)) / gain);
    }
  }
  return levels;
}

// Two thresholds keep a wavering level from counting twice. With `on` at 0.08, levels 0.01, 0.09,
// 0.09, 0.09 start a sound at window 1; 0.05 keeps it going, and two windows under 0.04 end it.
std::vector<Onset> FindOnsets(const ToneLevels& levels, const std::vector<ToneSound>& tones) {
  std::vector<Onset> onsets;
  for (std::size_t t = 0; t < tones.size(); ++t) {
    const std::vector<double>& level = levels.level[t];
    const double on = tones[t].threshold;
    const double off = on / 2;
    bool sounding = false;
    int quiet = WindowsToEnd;  // the mix starts in silence
    for (std::size_t w = 0; w < level.size(); ++w) {
      if (sounding) {
        quiet = level[w] < off ? quiet + 1 : 0;
        if (quiet >= WindowsToEnd) sounding = false;
        continue;
      }
      if (level[w] < off) ++quiet;
      if (quiet < WindowsToEnd || level[w] < on) continue;
      // A tone that rises in the last two windows can't prove itself and is not reported.
      const std::size_t end = std::min(level.size(), w + WindowsToStart);
      const bool held =
          end - w == WindowsToStart &&
          std::all_of(level.begin() + static_cast<long>(w), level.begin() + static_cast<long>(end),
                      [&](double v) { return v >= on; });
      if (!held) continue;
      onsets.push_back({t, static_cast<double>(w) * levels.hopSeconds});
      sounding = true;
      quiet = 0;
    }
  }
  std::stable_sort(onsets.begin(), onsets.end(),
                   [](const Onset& a, const Onset& b) { return a.seconds < b.seconds; });
  return onsets;
}

std::vector<std::string> HeardInOrder(const std::vector<Onset>& onsets,
                                      const std::vector<ToneSound>& tones, double together) {
  std::vector<std::string> heard;
  for (std::size_t i = 0; i < onsets.size();) {
    std::vector<std::string> names;
    std::size_t j = i;
    for (; j < onsets.size() && onsets[j].seconds - onsets[i].seconds < together; ++j)
      names.push_back(tones[onsets[j].tone].name);
    // Sorting makes the entry independent of which sound came first by a hair: "error+menu1"
    // either way.
    std::sort(names.begin(), names.end());
    std::string entry;
    for (const std::string& name : names)
      entry += (entry.empty() ? "" : "+") + name;
    heard.push_back(entry);
    i = j;
  }
  return heard;
}

// Takes windows starting in [from, to), and gives 0 when there are none. An even count yields the
// upper middle value.
double MedianLevel(const ToneLevels& levels, std::size_t tone, double from, double to) {
  std::vector<double> values;
  const std::vector<double>& level = levels.level[tone];
  for (std::size_t w = 0; w < level.size(); ++w) {
    const double at = static_cast<double>(w) * levels.hopSeconds;
    if (at >= from && at < to) values.push_back(level[w]);
  }
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

}  // namespace tripfield::testing
