#pragma once

#include <optional>
#include <string>

namespace tripfield {

// The voice the player chose in their screen reader, in speech-dispatcher's own scales: rate,
// pitch and volume from -100 to 100. A value left empty keeps the daemon's default.
struct VoiceSettings {
  std::optional<int> rate;
  std::optional<int> pitch;
  std::optional<int> volume;
  std::optional<std::string> synthesisVoice;  // a voice name of the daemon's output module
  std::optional<std::string> language;        // as "en" or "en-us"
  std::optional<std::string> outputModule;    // as "espeak-ng"

  bool operator==(const VoiceSettings&) const = default;
};

}  // namespace tripfield
