/*
 * Finds where a recorded mix becomes audible by scanning its decoded 16-bit samples in order and
 * turning the index of the first loud one into seconds.
 */
#include "bench/program/first_sound.h"

#include <cstdint>
#include <cstdlib>

#include "sound/device/wave_decoder.h"

namespace tripfield::bench {

Result<double> FirstSoundSeconds(const std::string& path) {
  const Result<DecodedWave> decoded = DecodeWaveFile(path);
  if (!decoded) return Failure{path + ": " + decoded.reason()};
  const DecodedWave& wave = *decoded;
  if (wave.bitsPerSample != 16) return Failure{path + ": not decoded to 16-bit samples"};
  constexpr int Threshold = 33;  // -60 dBFS of 16-bit full scale
  const std::size_t samples = wave.data.size() / 2;
  for (std::size_t i = 0; i < samples; ++i) {
    const auto value = static_cast<std::int16_t>(wave.data[2 * i] | (wave.data[2 * i + 1] << 8));
    if (std::abs(value) > Threshold) {
      // Channels are interleaved: in stereo, samples 88200 and 88201 both belong to frame 44100,
      // one second in at 44100 Hz.
      const std::size_t frame = i / static_cast<std::size_t>(wave.channels);
      return static_cast<double>(frame) / wave.sampleRate;
    }
  }
  return Failure{path + ": silent throughout"};
}

}  // namespace tripfield::bench
