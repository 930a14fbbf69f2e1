#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tripfield::testing {

// A recorded mix, its channels averaged to one.
struct MonoMix {
  std::vector<float> samples;  // full scale is 1
  int sampleRate = 0;
};

// Reads a 16-bit wave file, such as OpenAL Soft's wave writer makes with sample-type int16.
Result<MonoMix> ReadMix(const std::string& path);

// One test sound: a steady tone of its own frequency, so that it can be picked out of the mix.
struct ToneSound {
  std::string name;
  double frequency = 0;
  double threshold = 0;  // the amplitude in the mix above which it counts as sounding
};

// Each tone's amplitude in short windows of the mix: level[tone][window], window w starting at
// w * hopSeconds. Measured by Goertzel's filter over Hann-windowed stretches.
struct ToneLevels {
  double hopSeconds = 0;
  std::vector<std::vector<double>> level;
};
ToneLevels MeasureTones(const MonoMix& mix, const std::vector<ToneSound>& tones,
                        double windowSeconds, double hopSeconds);

// The start of one sounding of a tone: at least three windows above its threshold after at
// least two below half of it.
struct Onset {
  std::size_t tone;
  double seconds;
};
std::vector<Onset> FindOnsets(const ToneLevels& levels, const std::vector<ToneSound>& tones);

// What was heard, in order: onsets closer than `together` seconds form one entry, their names
// sorted and joined by "+" ("edge+unknown").
std::vector<std::string> HeardInOrder(const std::vector<Onset>& onsets,
                                      const std::vector<ToneSound>& tones, double together);

// The median level of one tone between two times; 0 for an empty stretch.
double MedianLevel(const ToneLevels& levels, std::size_t tone, double from, double to);

}  // namespace tripfield::testing
