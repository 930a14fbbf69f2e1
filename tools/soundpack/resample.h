#pragma once

#include "tools/soundpack/levels.h"

namespace tripfield {

// Band-limited rate change by libsoxr, for voices that speak at another rate than the pack's
// (flite and MBROLA voices speak at 16000 Hz). Returns the input unchanged when the rates match.
Samples Resample(const Samples& input, int fromRate, int toRate);

}  // namespace tripfield
