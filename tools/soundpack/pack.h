#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/soundpack/speech_synth.h"
#include "tools/soundpack/text_table.h"

namespace tripfield {

enum class RecordingKind { Speech, Effect, Music };

// How the pack makes each of its recordings (names as in PackSoundFiles, any case).
RecordingKind KindOf(std::string_view name);

// Problems of a table as the text of this pack: names that are not spoken recordings of the
// game, and the recordings among names that it gives no text.
std::vector<std::string> CheckTableForPack(const TextTable& table,
                                           std::span<const std::string_view> names);

struct PackRequest {
  std::filesystem::path folder;
  SpeechSettings speech;
  TextTable table;
  std::vector<std::string> only;  // names to make; empty makes the whole pack
};

struct PackReport {
  std::vector<std::string> written;        // file names, in the order written
  std::vector<std::string> tableProblems;  // what CheckTableForPack found; nothing is written
  std::vector<std::string> errors;         // everything else; the pack is complete when both empty
};

// Writes every requested recording into the folder, replacing a file of the same name in any
// letter case, so that each name has one file.
PackReport BuildPack(const PackRequest& request);

}  // namespace tripfield
