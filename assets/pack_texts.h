#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tripfield {

// The sound pack writes this file beside its recordings: for every recording it made from a
// text, the text and a hash of the file as written. A voice that speaks the texts itself uses it
// to tell the pack's own recordings from files the player put in their place.
inline constexpr std::string_view PackTextsFileName = "pack_texts.txt";

struct PackText {
  std::string name;  // the recording's file name
  std::uint64_t hash = 0;
  std::string text;
  bool operator==(const PackText&) const = default;
};

// 64-bit FNV-1a of the file's bytes: it only has to notice a different file, not resist one.
std::uint64_t HashRecording(std::string_view bytes);

// One line a recording: "NAME HASH TEXT", the hash in 16 hex digits. Names hold no white space
// and texts no line break (the text table cannot give either).
std::string FormatPackTexts(const std::vector<PackText>& texts);
// Lines that do not parse are skipped: a damaged line costs its word its spoken text only.
std::vector<PackText> ParsePackTexts(std::string_view content);

// The text to speak in place of a recording, found from the pack's file in the recording's
// folder. Each folder's file is read once; each recording is hashed every time it is asked
// about (a file's time of change is too coarse to tell a quick replacement).
class PackTextLookup {
 public:
  // The text, when `path` is the pack's own recording; nothing for any other file.
  std::optional<std::string> TextOf(const std::filesystem::path& path);

 private:
  using Folder = std::map<std::string, PackText>;  // by lower-case name

  const Folder& FolderOf(const std::filesystem::path& folder);

  std::map<std::filesystem::path, Folder> folders_;
};

}  // namespace tripfield
