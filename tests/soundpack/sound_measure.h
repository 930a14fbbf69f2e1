#pragma once

// Measurements of recorded sound for the pack's checks.

#include <cstdint>
#include <vector>

namespace tripfield::test {

std::vector<float> ToFloat(const std::vector<std::int16_t>& pcm);

// Time from the start to the first sample within 40 dB of the peak.
double LeadingSilenceMs(const std::vector<float>& samples, int sampleRate);

// Time from the first to the last sample within 30 dB of the peak.
double ActiveSeconds(const std::vector<float>& samples, int sampleRate);

// The loudest moment of the last millisecond of sound (before it falls 60 dB under its peak),
// in dB under the peak: a voice cut off in mid-sound ends near its own level, one that fades
// out far below it.
double EndingBelowPeakDb(const std::vector<float>& samples, int sampleRate);

// The frequency of the strongest component of the whole sound (Hann window, FFT).
double DominantHz(const std::vector<float>& samples, int sampleRate);

}  // namespace tripfield::test
