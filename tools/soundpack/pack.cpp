/*
 * Makes the game's recordings as wave files and reports what was written and what failed.
 * BuildPack settles the names, checks the text table and opens a voice before it touches the
 * folder, then hands the names to WriteRecordings. That takes each name through MakeRecording,
 * loudness normalising, removal of other spellings and WriteWave, and lists the spoken texts at
 * the end. Later rounds repeat only the spoken names at faster paces in subfolders, adding to the
 * same report.
 */
#include "tools/soundpack/pack.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <system_error>

#include "speech/sound_files.h"
#include "speech/speech_rate.h"
#include "tools/soundpack/effects.h"
#include "tools/soundpack/levels.h"
#include "tools/soundpack/limiter.h"
#include "tools/soundpack/music.h"
#include "tools/soundpack/pack_texts_record.h"
#include "tools/soundpack/wave_file.h"

namespace tripfield {
namespace {

// Gives the spelling used in PackSoundFiles, or an empty view for a name not listed there. The
// result does not point into the argument.
std::string_view PackName(std::string_view name) {
  for (std::string_view packName : PackSoundFiles) {
    if (SameSoundFileName(packName, name)) return packName;
  }
  return {};
}

// Other spellings of the name already in the folder would leave two files for one recording.
Result<void> RemoveOtherSpellings(const std::filesystem::path& folder, std::string_view name) {
  std::error_code ec;
  std::vector<std::filesystem::path> others;  // removed after the listing, not during it
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string existing = entry.path().filename().string();
    // The exact spelling is left alone, since WriteWave's rename replaces that file; "A.WAV"
    // beside a wanted "a.wav" is collected.
    if (existing != name && SameSoundFileName(existing, name) && entry.is_regular_file()) {
      others.push_back(entry.path());
    }
  }
  if (ec) return Failure{"cannot list " + folder.string()};
  for (const std::filesystem::path& other : others) {
    if (!std::filesystem::remove(other, ec) || ec) {
      return Failure{"cannot replace " + other.string()};
    }
  }
  return {};
}

// synth may be null when no name is speech, because only the Speech case uses it.
Result<Samples> MakeRecording(std::string_view name, const TextTable& table, SpeechSynth* synth) {
  Samples samples;
  switch (KindOf(name)) {
    case RecordingKind::Music:
      samples = SynthesiseSong();
      break;
    case RecordingKind::Effect:
      samples = SynthesiseEffect(name);
      break;
    case RecordingKind::Speech: {
      const TextEntry* entry = table.Find(name);
      if (entry == nullptr) return Failure{"no text for " + std::string(name)};
      Result<Samples> spoken = synth->Speak(entry->text);
      if (!spoken) return Failure{std::string(name) + ": " + spoken.reason()};
      samples = std::move(*spoken);
      // Speech must start at once: the game strings recordings together into phrases.
      TrimSilence(samples);
      break;
    }
  }
  if (samples.empty()) return Failure{std::string(name) + " is silent"};
  return samples;
}

// Makes `names` into folder/subfolder and records the texts of the spoken ones there.
void WriteRecordings(const std::filesystem::path& base, std::string_view subfolder,
                     const std::vector<std::string_view>& names, const TextTable& table,
                     SpeechSynth* synth, PackReport& report) {
  const std::filesystem::path folder = base / subfolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    report.errors.push_back("cannot create " + folder.string() + ": " + ec.message());
    return;
  }
  std::vector<PackText> spoken;  // the texts of the spoken recordings written
  for (std::string_view name : names) {
    Result<Samples> made = MakeRecording(name, table, synth);
    if (!made) {
      // A recording that fails is reported and the others are still made, so the folder can hold
      // part of a pack while errors is not empty.
      report.errors.push_back(made.reason());
      continue;
    }
    switch (KindOf(name)) {
      case RecordingKind::Speech:
        NormaliseSpeech(*made, PackLoudnessLufs);
        break;
      case RecordingKind::Effect:
        Normalise(*made, PackLoudnessLufs);
        break;
      case RecordingKind::Music:
        Normalise(*made, MusicLoudnessLufs);
        break;
    }
    // If another spelling cannot be removed, the new file is not written and the reason goes to
    // errors.
    Result<void> written = RemoveOtherSpellings(folder, name);
    if (written) written = WriteWave(folder / name, *made);
    if (written) {
      report.written.push_back(std::string(subfolder) + std::string(name));
      // Find cannot return null here: MakeRecording has already refused a spoken name without a
      // text. The hash stays 0 until RecordPackTexts reads the finished file.
      if (KindOf(name) == RecordingKind::Speech)
        spoken.push_back({std::string(name), 0, table.Find(name)->text});
    } else {
      report.errors.push_back(written.reason());
    }
  }
  // Done once after the loop, as each call rewrites the folder's whole list. With no speech
  // written, an existing list stays as it is.
  if (!spoken.empty()) {
    if (Result<void> recorded = RecordPackTexts(folder, std::move(spoken)); !recorded)
      report.errors.push_back(recorded.reason());
  }
}

}  // namespace

// Speech is the fallback, so a name unknown to the game also counts as speech; CheckTableForPack
// therefore asks PackName first.
RecordingKind KindOf(std::string_view name) {
  if (SameSoundFileName(name, SongSound)) return RecordingKind::Music;
  if (IsEffect(name)) return RecordingKind::Effect;
  return RecordingKind::Speech;
}

// The two loops differ in reach: table entries are checked against the whole game, but a missing
// text counts only for `names`. One recording can be made from a one-line table, yet a wrong name
// elsewhere in the table still stops the run.
std::vector<std::string> CheckTableForPack(const TextTable& table,
                                           std::span<const std::string_view> names) {
  std::vector<std::string> problems;
  for (const TextEntry& entry : table.entries) {
    std::string_view name = PackName(entry.name);
    if (name.empty()) {
      problems.push_back("line " + std::to_string(entry.line) + ": " + entry.name +
                         " is not a recording of the game");
    } else if (KindOf(name) != RecordingKind::Speech) {
      problems.push_back("line " + std::to_string(entry.line) + ": " + entry.name +
                         " is a synthesised sound, not speech");
    }
  }
  for (std::string_view name : names) {
    if (KindOf(name) == RecordingKind::Speech && table.Find(name) == nullptr) {
      problems.push_back("no text for " + std::string(name));
    }
  }
  return problems;
}

PackReport BuildPack(const PackRequest& request) {
  PackReport report;
  std::vector<std::string_view> names;
  if (request.only.empty()) {
    names.assign(PackSoundFiles.begin(), PackSoundFiles.end());
  } else {
    for (const std::string& wanted : request.only) {
      std::string_view name = PackName(wanted);
      if (name.empty()) {
        report.errors.push_back(wanted + " is not a recording of the game");
      } else {
        names.push_back(name);
      }
    }
  }
  report.tableProblems = CheckTableForPack(request.table, names);
  if (!report.errors.empty() || !report.tableProblems.empty()) return report;

  // The voice first: one that cannot speak must not leave a folder with part of a pack.
  std::unique_ptr<SpeechSynth> synth;
  // A run of effects or music alone opens no engine and passes a null synth on.
  bool speaks = std::any_of(names.begin(), names.end(), [](std::string_view name) {
    return KindOf(name) == RecordingKind::Speech;
  });
  if (speaks) {
    Result<std::unique_ptr<SpeechSynth>> opened = SpeechSynth::Open(request.speech);
    if (!opened) {
      report.errors.push_back(opened.reason());
      return report;
    }
    synth = std::move(*opened);
  }

  WriteRecordings(request.folder, "", names, request.table, synth.get(), report);
  // Each faster speed speaks every recording again, in a folder of its own with its own list of
  // texts; effects and music are made once. Voices are opened one at a time: flite hands out one
  // object per voice, whatever the pace.
  std::vector<std::string_view> spokenNames;
  std::copy_if(names.begin(), names.end(), std::back_inserter(spokenNames),
               [](std::string_view name) { return KindOf(name) == RecordingKind::Speech; });
  for (SpeechRate rate : SpeechRates) {
    if (rate == SpeechRate::Normal || spokenNames.empty()) continue;
    synth.reset();
    SpeechSettings faster = request.speech;
    // Starts from the request's own pace each time, so factors do not build up: with pace 1.0,
    // factors of 1.5 and 2.0 would give 1.5 and 2.0, not 3.0.
    faster.pace *= SpeedFactor(rate);
    Result<std::unique_ptr<SpeechSynth>> opened = SpeechSynth::Open(faster);
    if (!opened) {
      // The normal recordings have had their turn by now, so a speed whose voice fails is reported
      // and the next one is still tried.
      report.errors.push_back(opened.reason());
      continue;
    }
    synth = std::move(*opened);
    WriteRecordings(request.folder, SpeedFolder(rate), spokenNames, request.table, synth.get(),
                    report);
  }
  return report;
}

}  // namespace tripfield
