#pragma once

#include "tools/soundpack/levels.h"

namespace tripfield {

// The background music: a calm loop of soft chords, a low bass and a slow arpeggio, low and
// mellow so that it sits under speech. Notes that ring past the loop's end are folded back onto
// its start, so the loop is seamless: played end to start it never clicks.
inline constexpr double SongSeconds = 32.0;  // eight bars at 60 beats a minute

Samples SynthesiseSong();

}  // namespace tripfield
