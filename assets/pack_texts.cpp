/*
 * Writes and reads the list that ties each recording to its text, and looks texts up for playback.
 * TextOf gets the folder's list from FolderOf, which parses it on first use and keeps it, then
 * hashes the recording and gives the text only when the hash still matches.
 */
#include "assets/pack_texts.h"

#include "platform/ascii_case.h"
#include "platform/file_replace.h"

#include <charconv>

namespace tripfield {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The next run of non-blank characters of `line` from `at`, which is moved past it.
std::string_view Word(std::string_view line, std::size_t& at) {
  while (at < line.size() && IsBlank(line[at]))
    ++at;
  const std::size_t start = at;
  while (at < line.size() && !IsBlank(line[at]))
    ++at;
  return line.substr(start, at - start);
}

// Larger files are not the pack's: its longest recording is a few hundred kilobytes.
constexpr std::size_t MaxRecordingBytes = 64u << 20;
constexpr std::size_t MaxTextsBytes = 1u << 20;

}  // namespace

std::uint64_t HashRecording(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) {
    // Where char is signed, a byte from 0x80 up would be sign-extended without the cast and change
    // the upper 56 bits of the hash as well.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string FormatPackTexts(const std::vector<PackText>& texts) {
  std::string out =
      "# Written by tripfield-soundpack: the text of each recording it made, and a hash of the\n"
      "# file. A recording whose file no longer matches is the player's own and is played.\n";
  for (const PackText& entry : texts) {
    char hash[17];
    // to_chars writes neither leading zeros nor a terminator. For the hash 0x1f it writes two
    // digits, so 14 zeros go in front; ParsePackTexts takes only hashes of exactly 16 characters.
    auto end = std::to_chars(hash, hash + 16, entry.hash, 16).ptr;
    out += entry.name + ' ' + std::string(static_cast<std::size_t>(16 - (end - hash)), '0') +
           std::string(hash, end) + ' ' + entry.text + '\n';
  }
  return out;
}

std::vector<PackText> ParsePackTexts(std::string_view content) {
  std::vector<PackText> texts;
  while (!content.empty()) {
    const std::size_t newline = content.find('\n');
    std::string_view line = content.substr(0, newline);
    // A last line without a newline is still parsed, and the empty rest then ends the loop.
    content = newline == std::string_view::npos ? std::string_view() : content.substr(newline + 1);
    std::size_t at = 0;
    std::string_view name = Word(line, at);
    std::string_view hash = Word(line, at);
    if (name.empty() || name.front() == '#' || hash.size() != 16) continue;
    PackText entry{std::string(name), 0, {}};
    auto [end, error] = std::from_chars(hash.data(), hash.data() + hash.size(), entry.hash, 16);
    // from_chars stops at the first character that is not a hex digit and reports success for what
    // came before, so the end must be checked as well.
    if (error != std::errc() || end != hash.data() + hash.size()) continue;
    while (at < line.size() && IsBlank(line[at]))
      ++at;
    // The rest of the line is taken whole rather than by words, so blanks inside the text survive.
    std::string_view text = line.substr(at);
    while (!text.empty() && IsBlank(text.back()))
      text.remove_suffix(1);
    if (text.empty()) continue;
    entry.text = std::string(text);
    texts.push_back(std::move(entry));
  }
  return texts;
}

const PackTextLookup::Folder& PackTextLookup::FolderOf(const std::filesystem::path& folder) {
  auto found = folders_.find(folder);
  if (found != folders_.end()) return found->second;
  Folder entries;
  // A list that is missing or cannot be read is remembered as an empty folder, so it is not tried
  // again during the life of this object.
  if (auto content = ReadWholeFile(folder / PackTextsFileName, MaxTextsBytes)) {
    for (PackText& entry : ParsePackTexts(*content)) {
      std::string key = AsciiLowercase(entry.name);
      // When two lines name the same recording, in any letter case, the later one wins.
      entries[key] = std::move(entry);
    }
  }
  return folders_.emplace(folder, std::move(entries)).first->second;
}

std::optional<std::string> PackTextLookup::TextOf(const std::filesystem::path& path) {
  const Folder& folder = FolderOf(path.parent_path());
  auto entry = folder.find(AsciiLowercase(path.filename().string()));
  // Decided before the recording is read, so a file the list does not name costs no hashing.
  if (entry == folder.end()) return std::nullopt;

  auto bytes = ReadWholeFile(path, MaxRecordingBytes);
  if (!bytes || HashRecording(*bytes) != entry->second.hash) return std::nullopt;
  return entry->second.text;
}

}  // namespace tripfield
