#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/soundpack/speech_synth.h"

namespace tripfield {

// The English voices built in with flite, best first: the default is the first.
std::span<const std::string_view> FliteVoices();
bool IsFliteVoice(std::string_view name);

// Flite's own pace is slow for a game; this stretch measured best for recognition at speed.
inline constexpr double FliteDefaultStretch = 0.75;
// The pace of a flite voice at stretch 1, so that --rate means about the same in both engines
// (measured on the long texts of the table against espeak-ng).
inline constexpr int FliteNaturalRate = 145;

// The voices keep their own pitch: they take none. `pace` times the rate (or the default pace)
// is how fast the voice speaks.
Result<std::unique_ptr<SpeechSynth>> OpenFlite(std::string_view voice, std::optional<int> rate,
                                               double pace);

}  // namespace tripfield
