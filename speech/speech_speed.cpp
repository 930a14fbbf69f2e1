/*
 * Sends a chosen speech rate to the voice callback if one is set, otherwise to the sound pack's
 * folder preference.
 */
#include <string>
#include <utility>

#include "speech/speaker.h"

namespace tripfield {

void Speaker::SetRate(SpeechRate rate) {
  if (voiceRate_) {
    voiceRate_(rate);
  } else {
    form1_.PreferFolder(std::string(SpeedFolder(rate)));
  }
}

void Speaker::SpeakRatesThrough(std::function<void(SpeechRate)> voiceRate) {
  voiceRate_ = std::move(voiceRate);
}

}  // namespace tripfield
