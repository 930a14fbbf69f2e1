#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tools/soundpack/levels.h"

namespace tripfield {

struct SpeechSettings {
  std::string voice = "en-us";  // an espeak-ng voice or language, optionally "+variant"
  int rate = 165;               // words per minute
  int pitch = 50;               // 0..100
};

struct SpokenText {
  Samples samples;    // at PackSampleRate
  std::string error;  // why nothing was spoken, when nothing was
};

// espeak-ng behind one object. The library keeps its state in the process, so only one of these
// may exist at a time.
class SpeechSynth {
 public:
  // Null, with the reason in error, when the library or the voice cannot be set up.
  static std::unique_ptr<SpeechSynth> Open(const SpeechSettings& settings, std::string& error);
  ~SpeechSynth();
  SpeechSynth(const SpeechSynth&) = delete;
  SpeechSynth& operator=(const SpeechSynth&) = delete;

  SpokenText Speak(std::string_view text);

 private:
  explicit SpeechSynth(int sampleRate) : sampleRate_(sampleRate) {}
  int sampleRate_;
};

}  // namespace tripfield
