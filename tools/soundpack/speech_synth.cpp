#include "tools/soundpack/speech_synth.h"

#include <espeak-ng/speak_lib.h>

#include "tools/soundpack/resample.h"

namespace tripfield {
namespace {

// Filled by the library's callback during one synchronous espeak_Synth call.
struct Capture {
  std::vector<short> samples;
  int sampleRate = 0;
};

int CollectSamples(short* wav, int count, espeak_EVENT* events) {
  // The first entry of the list carries the user data, even when it is only the terminator.
  auto* capture = static_cast<Capture*>(events->user_data);
  if (capture == nullptr) return 0;
  for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    if (e->type == espeakEVENT_SAMPLERATE && e->id.number > 0) capture->sampleRate = e->id.number;
  }
  if (wav != nullptr && count > 0)
    capture->samples.insert(capture->samples.end(), wav, wav + count);
  return 0;
}

}  // namespace

std::unique_ptr<SpeechSynth> SpeechSynth::Open(const SpeechSettings& settings, std::string& error) {
  // Without DONT_EXIT the library ends the whole process when its data is missing.
  int sampleRate =
      espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (sampleRate <= 0) {
    error = "espeak-ng cannot start (is espeak-ng-data installed?)";
    return nullptr;
  }
  std::unique_ptr<SpeechSynth> synth(new SpeechSynth(sampleRate));
  espeak_SetSynthCallback(CollectSamples);
  if (espeak_SetVoiceByName(settings.voice.c_str()) != EE_OK) {
    error = "espeak-ng has no voice \"" + settings.voice + "\"";
    return nullptr;
  }
  if (espeak_SetParameter(espeakRATE, settings.rate, 0) != EE_OK ||
      espeak_SetParameter(espeakPITCH, settings.pitch, 0) != EE_OK) {
    error = "espeak-ng refuses the rate or pitch";
    return nullptr;
  }
  return synth;
}

SpeechSynth::~SpeechSynth() {
  espeak_Terminate();
}

SpokenText SpeechSynth::Speak(std::string_view text) {
  SpokenText spoken;
  Capture capture;
  capture.sampleRate = sampleRate_;
  std::string terminated(text);
  // No end pause: the pack trims silence anyway, and SSML and phoneme input stay off so a
  // text is always read as plain words.
  espeak_ERROR result = espeak_Synth(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER, 0,
                                     espeakCHARS_UTF8, nullptr, &capture);
  if (result != EE_OK) {
    spoken.error = "espeak-ng failed to speak \"" + terminated + "\"";
    return spoken;
  }
  if (capture.samples.empty()) {
    spoken.error = "espeak-ng said nothing for \"" + terminated + "\"";
    return spoken;
  }
  Samples samples(capture.samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(capture.samples[i]) / 32768.0f;
  spoken.samples = Resample(samples, capture.sampleRate, PackSampleRate);
  return spoken;
}

}  // namespace tripfield
