/*
 * Reads the settings at start and replaces them on change, leaving the format to ParseSettings.
 * LoadSettings never fails outright: whatever goes wrong becomes a complaint beside default
 * values.
 */
#include "game/settings_file.h"

#include <filesystem>

#include "platform/file_replace.h"

namespace tripfield {

LoadedSettings LoadSettings(const std::string& folder) {
  LoadedSettings loaded;
  if (folder.empty()) return loaded;
  loaded.path = folder + SettingsFileName;
  const Result<std::optional<std::string>> text = ReadFileIfThere(loaded.path, SettingsMaxBytes);
  // A link to nothing is something that stands there, and is complained of below.
  if (text && !*text) return loaded;
  // Set before the read error is looked at, so an unreadable file counts as found too.
  loaded.found = true;
  if (!text) {
    loaded.complaint = text.reason();
    return loaded;
  }
  const Result<PlayerSettings> parsed = ParseSettings(**text);
  if (!parsed) {
    // ParseSettings sees only the text, so the path is put in front here.
    loaded.complaint = loaded.path + ", " + parsed.reason();
    return loaded;
  }
  loaded.values = *parsed;
  return loaded;
}

Result<void> WriteSettings(const std::string& path, std::string_view text) {
  const std::filesystem::path file(path);
  if (!MakeFolders(file.parent_path()))
    return Failure{"cannot make the folder " + file.parent_path().string()};
  return ReplaceFileContents(file, text);
}

}  // namespace tripfield
