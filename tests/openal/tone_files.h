#pragma once

#include <filesystem>
#include <string>

#include "tests/support/wave_writer.h"

namespace tripfield::test {

// A sine tone written as a wave file; a stereo file gets its own amplitude on each side.
struct ToneSpec {
  int sampleRate = 22050;
  int channels = 1;
  int bits = 16;  // 8, 16, 24 or 32 (float)
  double seconds = 0.25;
  double hz = 441.0;
  double amplitude = 0.5;       // the mono or left channel
  double rightAmplitude = 0.5;  // stereo only
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder : public testing::TempFolder {
 public:
  // Writes the tone as `name` in the folder and gives its full path.
  std::string WriteTone(const std::string& name, const ToneSpec& spec) const;
  std::string WriteText(const std::string& name, const std::string& text) const;
};

}  // namespace tripfield::test
