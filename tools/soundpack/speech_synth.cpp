/*
 * Turns speech settings into an open engine and lists the voices for the help text. Open asks
 * ChooseVoice, which checks the result of ChooseEngine, and then passes the chosen voice and speed
 * to flite or espeak-ng. A refusal at any of these steps travels back as a reason, with no engine
 * opened.
 */
#include "tools/soundpack/speech_synth.h"

#include <algorithm>
#include <cmath>

#include "tools/soundpack/espeak_voice.h"
#include "tools/soundpack/flite_voice.h"

namespace tripfield {

namespace {

Result<VoiceChoice> ChooseEngine(const SpeechSettings& settings) {
  const std::string& voice = settings.voice;
  if (settings.engine == SpeechEngine::Espeak) {
    return VoiceChoice{SpeechEngine::Espeak,
                       voice.empty() ? std::string(EspeakDefaultVoice) : voice};
  }
  if (voice.empty()) return VoiceChoice{SpeechEngine::Flite, std::string(FliteVoices().front())};
  if (IsFliteVoice(voice)) return VoiceChoice{SpeechEngine::Flite, voice};
  // Any name flite does not know goes to espeak-ng unchecked here; with flite asked for by name it
  // is refused below.
  if (settings.engine == SpeechEngine::Automatic) return VoiceChoice{SpeechEngine::Espeak, voice};
  return Failure{"flite has no voice \"" + voice + "\" (--help lists them)"};
}

}  // namespace

Result<VoiceChoice> ChooseVoice(const SpeechSettings& settings) {
  Result<VoiceChoice> choice = ChooseEngine(settings);
  // Tested on the engine chosen, not the one asked for, so a pitch with automatic choice and no
  // voice is refused too.
  if (choice && choice->engine == SpeechEngine::Flite && settings.pitch) {
    return Failure{"flite's voices keep their own pitch: --pitch needs --engine espeak"};
  }
  return choice;
}

Result<std::unique_ptr<SpeechSynth>> SpeechSynth::Open(const SpeechSettings& settings) {
  Result<VoiceChoice> choice = ChooseVoice(settings);
  if (!choice) return Failure{choice.reason()};
  if (choice->engine == SpeechEngine::Flite) {
    return OpenFlite(choice->voice, settings.rate, settings.pace);
  }
  // espeak-ng takes no more than its own range.
  const int rate =
      static_cast<int>(std::lround(settings.rate.value_or(EspeakDefaultRate) * settings.pace));
  // Clamped after the pace is applied: 200 words a minute at pace 1.5 asks for 300, and a result
  // beyond the range is held at its limit.
  return OpenEspeak(choice->voice, std::clamp(rate, EspeakMinimumRate, EspeakMaximumRate),
                    settings.pitch.value_or(EspeakDefaultPitch));
}

std::string VoiceListText() {
  std::string text = "Voices of flite (English; the first is the default):\n ";
  for (std::string_view name : FliteVoices()) {
    text += " ";
    text += name;
  }
  text += "\nLanguages of espeak-ng (any of them, optionally with +variant such as +f3):\n";
  std::size_t lineStart = text.size();
  for (const std::string& name : EspeakLanguages()) {
    // Counts the line so far, a space and the name: 74 characters plus a name of 3 make 78 and
    // fit, a name of 4 starts a new line.
    if (text.size() - lineStart + 1 + name.size() > 78) {
      text.push_back('\n');
      lineStart = text.size();
    }
    text.append(" ").append(name);
  }
  text.push_back('\n');
  return text;
}

}  // namespace tripfield
