#pragma once

#include "tools/soundpack/levels.h"

namespace tripfield {

// A true-peak limiter: turns the sound down only around the moments whose true peak (between
// the samples too) would pass the ceiling. It looks ahead, so the gain is already down when a
// peak comes, and lets go slowly, so that a word is not heard to pump.
inline constexpr double LimiterLookaheadMs = 5.0;
inline constexpr double LimiterReleaseMs = 120.0;
void LimitTruePeak(Samples& samples, double ceilingDb);

// Speech: to the loudness asked, then the limiter, the gain before it found again until the
// limited sound has that loudness, so every voice lands at one loudness however peaky it is.
void NormaliseSpeech(Samples& samples, double loudnessLufs);

}  // namespace tripfield
