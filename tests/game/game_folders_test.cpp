/*
 * Checks how the game picks the folder its sounds come from and the folders its saves are written
 * to and read from. The first test builds a real directory tree for each case, because the answer
 * depends on which files exist. The second passes plain strings and a writable flag, so its paths
 * need not exist.
 */
#include "game/game_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/wave_writer.h"

namespace tripfield {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(SoundFolder, BesideTheProgramFirstThenTheInstalledDataFolder) {
  const struct {
    const char* name;
    const char* titleAt;  // where the title recording lies, below the tree
    const char* sounds;   // the folder chosen, below the tree
  } cases[] = {
      {"a build tree or copied folder", "games/title.wav", "games/"},
      {"any letter case", "games/TITLE.WAV", "games/"},
      {"both: the program's own wins", "games/title.wav share/games/tripfield/title.wav", "games/"},
      {"an installed tree", "share/games/tripfield/title.wav", "share/games/tripfield/"},
      {"no sounds anywhere: reported as missing from the program's folder", "", "games/"},
      {"other files are no sound pack", "games/notes.wav", "games/"},
  };
  for (const auto& c : cases) {
    TempFolder tree;
    // Both folders exist in every case, so only the files inside them can decide the choice.
    fs::create_directories(tree.Path() / "games");
    fs::create_directories(tree.Path() / "share" / "games" / "tripfield");
    std::string files = c.titleAt;
    // Splits at spaces: in the case with both recordings, the first path ends at 15 and the next
    // starts at 16. The last path finds no space, so min turns npos into the size. An empty string
    // creates no file.
    for (std::size_t start = 0; start < files.size();) {
      const std::size_t end = std::min(files.find(' ', start), files.size());
      std::ofstream(tree.Path() / files.substr(start, end - start)) << "RIFF";
      start = end + 1;
    }
    const std::string root = tree.Path().string() + "/";
    EXPECT_EQ(SoundFolder(root + "games", "../share/games/tripfield"), root + c.sounds) << c.name;
  }
}

TEST(ChooseSaveFolders, TheProgramsFolderWhenItCanTakeTheSaveElseThePlayers) {
  const struct {
    const char* name;
    const char* program;
    // True is not enough by itself: with an empty program path, the write folder is the player's
    // or empty.
    bool writable;
    const char* player;
    const char* write;
    const char* readAlso;
  } cases[] = {
      {"writable program folder", "/opt/t/", true, "/home/a/.local/share/orlo-tripfield/",
       "/opt/t/", ""},
      {"read-only: the player's, and the old save stays loadable", "/opt/t/", false,
       "/home/a/.local/share/orlo-tripfield/", "/home/a/.local/share/orlo-tripfield/", "/opt/t/"},
      {"read-only and no player's folder", "/opt/t/", false, "", "", "/opt/t/"},
      {"installed: never into the tree", "", true, "/data/orlo-tripfield/", "/data/orlo-tripfield/",
       ""},
      {"installed and no player's folder", "", true, "", "", ""},
      {"the same folder twice", "/data/orlo-tripfield/", false, "/data/orlo-tripfield/",
       "/data/orlo-tripfield/", ""},
  };
  for (const auto& c : cases) {
    const SaveFolders folders = ChooseSaveFolders(c.program, c.writable, c.player);
    EXPECT_EQ(folders.write, c.write) << c.name;
    EXPECT_EQ(folders.readAlso, c.readAlso) << c.name;
  }
}

}  // namespace
}  // namespace tripfield
