#pragma once

#include <string>
#include <string_view>

namespace tripfield {

// The folder the sounds come from: the executable's own when it holds them (a build tree or a
// copied folder), else the installed data folder at `dataFromExecutable` below it, else the
// executable's all the same, where a missing sound is reported as always. Ends in "/".
std::string SoundFolder(const std::string& executableFolder, std::string_view dataFromExecutable);
// The same with the installed layout this program was built for.
std::string SoundFolder(const std::string& executableFolder);

// Where the saved game goes. The program's folder serves only when the sounds came from it: an
// installed game never writes into its installed tree.
struct SaveFolders {
  std::string write;     // where F12 writes; empty when nowhere can take it
  std::string readAlso;  // where F11 looks when `write` holds no save; may be empty
};

// programFolder: AppPath when it is the executable's folder, else empty.
// userDataFolder: the player's own folder for the game, or empty.
SaveFolders ChooseSaveFolders(const std::string& programFolder, bool programFolderWritable,
                              const std::string& userDataFolder);

}  // namespace tripfield
