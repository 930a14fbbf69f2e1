#include "tools/soundpack/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tools/soundpack/isolated_call.h"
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

struct Voice {
  std::string name;
  int rate;
  int pitch;
};

// The library started with the voice set, giving its sample rate, or why not.
Result<int> StartVoice(const Voice& voice) {
  const int sampleRate = StartLibrary();
  if (sampleRate <= 0) return Failure{"espeak-ng cannot start (is espeak-ng-data installed?)"};
  espeak_SetSynthCallback(CollectSamples);
  if (espeak_SetVoiceByName(voice.name.c_str()) != EE_OK) {
    return Failure{"espeak-ng has no voice \"" + voice.name + "\""};
  }
  if (espeak_SetParameter(espeakRATE, voice.rate, 0) != EE_OK ||
      espeak_SetParameter(espeakPITCH, voice.pitch, 0) != EE_OK) {
    return Failure{"espeak-ng refuses the rate or pitch"};
  }
  return sampleRate;
}

// What a child sends back: 'E' and the reason, or 'S', the sample rate, then the samples.
std::string FailureReply(const std::string& error) {
  return "E" + error;
}

std::string SuccessReply(const Capture& capture) {
  std::string bytes = "S";
  std::int32_t rate = capture.sampleRate;
  bytes.append(reinterpret_cast<const char*>(&rate), sizeof rate);
  bytes.append(reinterpret_cast<const char*>(capture.samples.data()),
               capture.samples.size() * sizeof(short));
  return bytes;
}

std::string SpeakInChild(const Voice& voice, const std::string& text) {
  Result<int> started = StartVoice(voice);
  if (!started) return FailureReply(started.reason());
  Capture capture;
  capture.sampleRate = *started;
  // Its breath noise comes from rand().
  std::srand(1);
  // SSML and phoneme input stay off, so a text is always read as plain words.
  espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                     espeakCHARS_UTF8, nullptr, &capture);
  if (result != EE_OK) return FailureReply("espeak-ng failed to speak \"" + text + "\"");
  if (capture.samples.empty()) return FailureReply("espeak-ng said nothing for \"" + text + "\"");
  return SuccessReply(capture);
}

// The clauses' phoneme mnemonics, a bar between clauses, or 'E' and the reason.
std::string PhonemesInChild(const Voice& voice, const std::string& text) {
  Result<int> started = StartVoice(voice);
  if (!started) return FailureReply(started.reason());
  std::string phonemes = "S";
  const void* rest = text.c_str();
  while (rest != nullptr) {
    const char* clause = espeak_TextToPhonemes(&rest, espeakCHARS_UTF8, 0);
    if (clause == nullptr) break;
    if (phonemes.size() > 1) phonemes += " | ";
    phonemes += clause;
  }
  return phonemes;
}

// The library carries state from one text into the next (the phase of its voice, its echo), so
// a recording would depend on the ones made before it. Each text is therefore spoken in a child
// process by a freshly started library, as the first and only one.
class EspeakSynth final : public SpeechSynth {
 public:
  explicit EspeakSynth(Voice voice) : voice_(std::move(voice)) {}

  Result<Samples> Speak(std::string_view text) override {
    std::string terminated(text);
    std::optional<std::string> reply =
        RunIsolated([this, &terminated] { return SpeakInChild(voice_, terminated); });
    std::int32_t rate = 0;
    if (!reply || reply->empty()) {
      return Failure{"espeak-ng stopped while speaking \"" + terminated + "\""};
    }
    if ((*reply)[0] == 'E') return Failure{reply->substr(1)};
    if (reply->size() < 1 + sizeof rate) {
      return Failure{"espeak-ng said nothing for \"" + terminated + "\""};
    }
    std::memcpy(&rate, reply->data() + 1, sizeof rate);
    std::size_t count = (reply->size() - 1 - sizeof rate) / sizeof(short);
    std::vector<short> pcm(count);
    std::memcpy(pcm.data(), reply->data() + 1 + sizeof rate, count * sizeof(short));
    Samples samples(count);
    for (std::size_t i = 0; i < count; ++i)
      samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return Resample(samples, rate, PackSampleRate);
  }

  std::string Phonemes(std::string_view text) override {
    std::string terminated(text);
    std::optional<std::string> reply =
        RunIsolated([this, &terminated] { return PhonemesInChild(voice_, terminated); });
    if (!reply || reply->empty() || (*reply)[0] != 'S') return "";
    return reply->substr(1);
  }

 private:
  Voice voice_;
};

}  // namespace

Result<std::unique_ptr<SpeechSynth>> OpenEspeak(const std::string& voice, int rate, int pitch) {
  Voice chosen{voice, rate, pitch};
  std::optional<std::string> reply = RunIsolated([&chosen] {
    Result<int> started = StartVoice(chosen);
    return started ? std::string("S") : FailureReply(started.reason());
  });
  if (!reply || reply->empty()) return Failure{"espeak-ng cannot start"};
  if ((*reply)[0] == 'E') return Failure{reply->substr(1)};
  return std::unique_ptr<SpeechSynth>(std::make_unique<EspeakSynth>(std::move(chosen)));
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
