/*
 * Merges newly made recordings into a folder's list of texts: older entries that were not remade
 * come first, then the new ones with fresh hashes, and the list is replaced as a whole.
 */
#include "tools/soundpack/pack_texts_record.h"

#include "platform/file_replace.h"
#include "speech/sound_files.h"

namespace tripfield {

namespace {

constexpr std::size_t MaxBytes = 64u << 20;

}  // namespace

Result<void> RecordPackTexts(const std::filesystem::path& folder, std::vector<PackText> made) {
  const std::filesystem::path path = folder / PackTextsFileName;
  std::vector<PackText> texts;
  if (auto old = ReadWholeFile(path, MaxBytes)) {
    for (PackText& entry : ParsePackTexts(*old)) {
      bool replaced = false;
      for (const PackText& now : made)
        replaced = replaced || SameSoundFileName(now.name, entry.name);
      if (!replaced) texts.push_back(std::move(entry));
    }
  }
  for (PackText& entry : made) {
    // The hash comes from the bytes on disk, so the wave must be written before this call. One
    // unreadable file ends the call with the old list untouched.
    auto bytes = ReadWholeFile(folder / entry.name, MaxBytes);
    if (!bytes) return Failure{"cannot read " + (folder / entry.name).string()};
    entry.hash = HashRecording(*bytes);
    texts.push_back(std::move(entry));
  }

  if (!ReplaceFileContents(path, FormatPackTexts(texts))) {
    return Failure{"cannot write " + path.string()};
  }
  return {};
}

}  // namespace tripfield
