/*
 * Speaks text with the voices linked in from flite and returns it as mono float samples at the
 * pack's rate. One table ties each name to the functions that register and unregister its voice;
 * opening looks the name up there, registers the voice, sets its tempo and hands it to a synth
 * object that unregisters it when destroyed. Audio and phone names both come from running the text
 * through that one voice, and both reset rand(), which the whole process shares.
 */
#include "tools/soundpack/flite_voice.h"

#include <flite/flite.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "tools/soundpack/resample.h"

extern "C" {
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
cst_voice* register_cmu_us_kal(const char* voxdir);
void unregister_cmu_us_rms(cst_voice* voice);
void unregister_cmu_us_slt(cst_voice* voice);
void unregister_cmu_us_awb(cst_voice* voice);
void unregister_cmu_us_kal16(cst_voice* voice);
void unregister_cmu_us_kal(cst_voice* voice);
}

namespace tripfield {
namespace {

struct FliteVoiceEntry {
  std::string_view name;
  cst_voice* (*enroll)(const char*);
  void (*release)(cst_voice*);
};

constexpr std::array<FliteVoiceEntry, 5> Voices = {{
    {"rms", register_cmu_us_rms, unregister_cmu_us_rms},
    {"slt", register_cmu_us_slt, unregister_cmu_us_slt},
    {"awb", register_cmu_us_awb, unregister_cmu_us_awb},
    {"kal16", register_cmu_us_kal16, unregister_cmu_us_kal16},
    {"kal", register_cmu_us_kal, unregister_cmu_us_kal},
}};

// Derived from the table at compile time, so the names offered and the names that can be opened
// cannot drift apart. It has static storage, so the span handed out by FliteVoices stays valid.
constexpr std::array<std::string_view, Voices.size()> VoiceNames = [] {
  std::array<std::string_view, Voices.size()> names{};
  for (std::size_t i = 0; i < Voices.size(); ++i)
    names[i] = Voices[i].name;
  return names;
}();

struct WaveDeleter {
  void operator()(cst_wave* wave) const { delete_wave(wave); }
};

struct UtteranceDeleter {
  void operator()(cst_utterance* utterance) const { delete_utterance(utterance); }
};

class FliteSynth final : public SpeechSynth {
 public:
  FliteSynth(const FliteVoiceEntry& entry, cst_voice* voice) : entry_(entry), voice_(voice) {}
  ~FliteSynth() override { entry_.release(voice_); }
  // Each synth unregisters its voice exactly once; a copy would release the same pointer a second
  // time.
  FliteSynth(const FliteSynth&) = delete;
  FliteSynth& operator=(const FliteSynth&) = delete;

  Result<Samples> Speak(std::string_view text) override {
    // A string_view need not end in a null byte, and flite reads a C string, hence the copy.
    std::string terminated(text);
    // The voices draw their breath noise from rand(): seeded the same for every text, a
    // recording does not depend on the ones spoken before it.
    std::srand(1);
    std::unique_ptr<cst_wave, WaveDeleter> wave(flite_text_to_wave(terminated.c_str(), voice_));
    if (!wave || wave->num_samples <= 0 || wave->samples == nullptr) {
      return Failure{"flite said nothing for \"" + terminated + "\""};
    }
    // Voices are mono; should one not be, its first channel is the voice.
    int channels = std::max(1, wave->num_channels);
    Samples samples(static_cast<std::size_t>(wave->num_samples));
    // Channels are interleaved: with two of them, i = 0, 1, 2 reads samples 0, 2, 4. Dividing by
    // 32768 maps 16-bit values into [-1, 1), so -32768 becomes exactly -1.
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<float>(wave->samples[i * std::size_t(channels)]) / 32768.0f;
    }
    return Resample(samples, wave->sample_rate, PackSampleRate);
  }

  std::string Phonemes(std::string_view text) override {
    std::string terminated(text);
    std::srand(1);
    std::unique_ptr<cst_utterance, UtteranceDeleter> utterance(
        flite_synth_text(terminated.c_str(), voice_));
    std::string phones;
    if (!utterance) return phones;
    // Walks the phone segments in spoken order and joins their names with single spaces. A failed
    // synthesis gives an empty string, not an error.
    for (cst_item* s = relation_head(utt_relation(utterance.get(), "Segment")); s != nullptr;
         s = item_next(s)) {
      if (!phones.empty()) phones.push_back(' ');
      phones += item_feat_string(s, "name");
    }
    return phones;
  }

 private:
  // Refers to an element of the static table, so it outlives every synth.
  const FliteVoiceEntry& entry_;
  cst_voice* voice_;
};

}  // namespace

std::span<const std::string_view> FliteVoices() {
  return VoiceNames;
}

bool IsFliteVoice(std::string_view name) {
  return std::find(VoiceNames.begin(), VoiceNames.end(), name) != VoiceNames.end();
}

Result<std::unique_ptr<SpeechSynth>> OpenFlite(std::string_view voice, std::optional<int> rate,
                                               double pace) {
  auto entry = std::find_if(Voices.begin(), Voices.end(),
                            [voice](const FliteVoiceEntry& e) { return e.name == voice; });
  if (entry == Voices.end()) return Failure{"flite has no voice \"" + std::string(voice) + "\""};
  flite_init();
  cst_voice* v = entry->enroll(nullptr);
  if (v == nullptr) return Failure{"flite cannot load its voice \"" + std::string(voice) + "\""};
  // A stretch above 1 slows the voice and one below 1 quickens it, so rate and pace both divide
  // and must be above zero. Rate 290 at pace 1 gives 145 / 290 = 0.5; no rate at pace 1.5 gives
  // 0.75 / 1.5 = 0.5 as well.
  double stretch = (rate ? double(FliteNaturalRate) / double(*rate) : FliteDefaultStretch) / pace;
  feat_set_float(v->features, "duration_stretch", static_cast<float>(stretch));
  return std::unique_ptr<SpeechSynth>(std::make_unique<FliteSynth>(*entry, v));
}

}  // namespace tripfield
