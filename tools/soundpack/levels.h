#pragma once

#include <vector>

namespace tripfield {

// Every recording of the pack: mono, this rate, samples as floats in [-1, 1] until written.
inline constexpr int PackSampleRate = 22050;
using Samples = std::vector<float>;

// Loudness of the sound while it sounds: the power mean of the 10 ms blocks no more than
// 20 dB below the loudest block, so pauses and decay tails do not dilute it. In dB full scale.
double GatedLevelDb(const Samples& samples);

double PeakDb(const Samples& samples);

// Cuts the silence before and after speech, keeping a short lead and tail with a fade so the
// cut makes no click. Silence is anything 45 dB or more below the peak.
void TrimSilence(Samples& samples);

// One gain for the whole sound: to the pack's level, but never past the ceiling.
inline constexpr double PackLevelDb = -20.0;
inline constexpr double PackCeilingDb = -1.0;
void Normalise(Samples& samples);

}  // namespace tripfield
