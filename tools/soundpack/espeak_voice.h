#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/soundpack/speech_synth.h"

namespace tripfield {

inline constexpr std::string_view EspeakDefaultVoice = "en-us";
inline constexpr int EspeakDefaultRate = 165;
inline constexpr int EspeakDefaultPitch = 50;
inline constexpr int EspeakMinimumRate = 80;  // espeakRATE_MINIMUM and _MAXIMUM
inline constexpr int EspeakMaximumRate = 450;

// Each text is spoken in a child process (see espeak_voice.cpp); the voice is checked here.
Result<std::unique_ptr<SpeechSynth>> OpenEspeak(const std::string& voice, int rate, int pitch);

// The languages espeak-ng knows, by the names --voice takes; empty when it cannot start.
std::vector<std::string> EspeakLanguages();

}  // namespace tripfield
