#include "game/game_folders.h"

#include <filesystem>
#include <system_error>

#include "platform/app_path.h"
#include "speech/sound_files.h"

namespace tripfield {

namespace {

// The title is the first sound the game plays; a folder without it holds no sound pack.
bool HoldsSounds(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (SameSoundFileName(entry.path().filename().string(), TitleSound)) return true;
  }
  return false;
}

}  // namespace

std::string SoundFolder(const std::string& executableFolder, std::string_view dataFromExecutable) {
  const std::string own = NormalizeAppPath(executableFolder);
  if (HoldsSounds(own) || dataFromExecutable.empty()) return own;
  const auto installed =
      (std::filesystem::path(own) / std::string(dataFromExecutable)).lexically_normal();
  if (!HoldsSounds(installed)) return own;
  return NormalizeAppPath(installed.string());
}

std::string SoundFolder(const std::string& executableFolder) {
  return SoundFolder(executableFolder, TRIPFIELD_DATA_FROM_BIN);
}

SaveFolders ChooseSaveFolders(const std::string& programFolder, bool programFolderWritable,
                              const std::string& userDataFolder) {
  if (programFolder.empty()) return {userDataFolder, ""};
  if (programFolderWritable) return {programFolder, ""};
  // Saves made while the folder could still be written stay loadable.
  return {userDataFolder, userDataFolder == programFolder ? "" : programFolder};
}

}  // namespace tripfield
