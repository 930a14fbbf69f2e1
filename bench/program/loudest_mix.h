#pragma once

#include <string>

namespace tripfield::bench {

// Plays what can sound at once at its loudest: the music at `musicVolume` (hundredths of a
// decibel; the level the intro leaves it at, -1800, unless the player turned it up), the edge
// bump and the pack's loudest other sound (the file of `folder` with the highest sample, a word
// or an effect), all started together on the real device, held until the last ends.
// Prints "loudest_word NAME". 0 on success.
int PlayLoudestMix(const std::string& folder, int musicVolume = -1800);

// Plays a tone recorded at 44.1 kHz, a rate other than the pack's, for half a second.
int PlayUserTone(const std::string& folder);

// Prints the peak of a rendered mix in dBFS (a float file shows peaks above full scale),
// the count of samples beyond full scale (clipped on a 16-bit output), and the frequency of its
// loudest stretch by its zero crossings.
int AnalyseMix(const std::string& path);

}  // namespace tripfield::bench
