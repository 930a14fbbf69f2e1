#pragma once

// Small building blocks of the pack's synthesised sounds.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "tools/soundpack/levels.h"

namespace tripfield {

inline constexpr double TwoPi = 2.0 * std::numbers::pi;

inline std::size_t SampleCount(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * PackSampleRate));
}

inline double TimeOf(std::size_t sample) {
  return double(sample) / PackSampleRate;
}

// Linear rise over attack seconds, then exponential fall with the time constant decay.
inline double Pluck(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// 1 in the middle, falling linearly to 0 over edge seconds at both ends of a sound length long.
inline double Gate(double t, double length, double edge) {
  if (t < 0.0 || t > length) return 0.0;
  return std::min({1.0, t / edge, (length - t) / edge});
}

// White noise in [-1, 1]; a fixed seed makes every pack the same.
struct Noise {
  std::uint32_t state = 0x2545f491u;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483647.5 - 1.0;
  }
};

// One-pole low-pass; the cut-off may change from sample to sample.
struct LowPass {
  double y = 0.0;
  double Next(double x, double cutoffHz) {
    double a = 1.0 - std::exp(-TwoPi * cutoffHz / PackSampleRate);
    y += a * (x - y);
    return y;
  }
};

// Sine oscillator whose frequency may glide: the phase is accumulated, so a glide is smooth.
struct Oscillator {
  double phase = 0.0;  // radians
  double Next(double frequencyHz) {
    double value = phase;
    phase = std::fmod(phase + TwoPi * frequencyHz / PackSampleRate, TwoPi);
    return value;
  }
};

}  // namespace tripfield
