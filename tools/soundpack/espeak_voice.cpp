#include "tools/soundpack/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <cstdlib>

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

int StartLibrary() {
  // Without DONT_EXIT the library ends the whole process when its data is missing.
  return espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
}

class EspeakSynth final : public SpeechSynth {
 public:
  EspeakSynth(int sampleRate, std::string voice, int rate, int pitch)
      : sampleRate_(sampleRate), voice_(std::move(voice)), rate_(rate), pitch_(pitch) {}
  ~EspeakSynth() override { espeak_Terminate(); }
  EspeakSynth(const EspeakSynth&) = delete;
  EspeakSynth& operator=(const EspeakSynth&) = delete;

  std::string SetVoice() {
    if (espeak_SetVoiceByName(voice_.c_str()) != EE_OK) {
      return "espeak-ng has no voice \"" + voice_ + "\"";
    }
    if (espeak_SetParameter(espeakRATE, rate_, 0) != EE_OK ||
        espeak_SetParameter(espeakPITCH, pitch_, 0) != EE_OK) {
      return "espeak-ng refuses the rate or pitch";
    }
    return "";
  }

  SpokenText Speak(std::string_view text) override {
    SpokenText spoken;
    spoken.error = SetVoice();
    if (!spoken.error.empty()) return spoken;
    // Its noise comes from rand(): seeded the same for every text, a recording does not depend
    // on the ones spoken before it.
    std::srand(1);
    Capture capture;
    std::string terminated(text);
    // SSML and phoneme input stay off, so a text is always read as plain words.
    espeak_ERROR result = espeak_Synth(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER,
                                       0, espeakCHARS_UTF8, nullptr, &capture);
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
    int rate = capture.sampleRate > 0 ? capture.sampleRate : sampleRate_;
    spoken.samples = Resample(samples, rate, PackSampleRate);
    return spoken;
  }

 private:
  int sampleRate_;
  std::string voice_;
  int rate_;
  int pitch_;
};

}  // namespace

std::unique_ptr<SpeechSynth> OpenEspeak(const std::string& voice, int rate, int pitch,
                                        std::string& error) {
  int sampleRate = StartLibrary();
  if (sampleRate <= 0) {
    error = "espeak-ng cannot start (is espeak-ng-data installed?)";
    return nullptr;
  }
  espeak_SetSynthCallback(CollectSamples);
  auto synth = std::make_unique<EspeakSynth>(sampleRate, voice, rate, pitch);
  error = synth->SetVoice();
  if (!error.empty()) return nullptr;
  return synth;
}

std::vector<std::string> EspeakLanguages() {
  std::vector<std::string> names;
  if (StartLibrary() <= 0) return names;
  const espeak_VOICE** voices = espeak_ListVoices(nullptr);
  for (int i = 0; voices != nullptr && voices[i] != nullptr; ++i) {
    // languages is a list of (priority byte, name, NUL), ended by an empty name.
    const char* languages = voices[i]->languages;
    if (languages != nullptr && languages[0] != 0 && languages[1] != 0) {
      names.emplace_back(languages + 1);
    }
  }
  espeak_Terminate();
  return names;
}

}  // namespace tripfield
