#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "tools/soundpack/levels.h"

namespace tripfield {

enum class SpeechEngine {
  Automatic,  // flite for English with no voice named, or for a flite voice; espeak-ng else
  Espeak,
  Flite,
};

struct SpeechSettings {
  SpeechEngine engine = SpeechEngine::Automatic;
  std::string voice;         // empty: the engine's own default
  std::optional<int> rate;   // words per minute; unset: the voice's tuned pace
  std::optional<int> pitch;  // 0..100, espeak-ng only; unset: 50, the voice's own
  double pace = 1.0;         // times the rate above, for the pack's faster speeds
};

struct VoiceChoice {
  SpeechEngine engine = SpeechEngine::Flite;
  std::string voice;
};
// The engine and voice that settings come to, or why they are refused.
Result<VoiceChoice> ChooseVoice(const SpeechSettings& settings);

// One speech engine with its voice set. Each text is spoken as if it were the first, so that a
// recording comes out the same whichever others are made in the same run.
class SpeechSynth {
 public:
  // Fails when the library or the voice cannot be set up.
  static Result<std::unique_ptr<SpeechSynth>> Open(const SpeechSettings& settings);
  virtual ~SpeechSynth() = default;
  // The text spoken at PackSampleRate, or why nothing was.
  virtual Result<Samples> Speak(std::string_view text) = 0;
  // What the voice makes of the text before it speaks it, as the engine writes its phonemes:
  // two texts it reads alike give the same string. Empty when the engine fails.
  virtual std::string Phonemes(std::string_view text) = 0;
};

// For --help: the voices of both engines, as lines of text.
std::string VoiceListText();

}  // namespace tripfield
