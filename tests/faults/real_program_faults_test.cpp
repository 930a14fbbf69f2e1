// The built game itself under the faults of a player's machine, on a virtual display of the
// test's own with OpenAL Soft's silent output. The sound "menu1.wav" is left out of every
// folder: the box for it (on this X server SDL cannot draw boxes, so their text goes to the
// error output) says that the menu is listening.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "speech/sound_files.h"
#include "tests/faults/real_program.h"

namespace tripfield::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* MenuListening = "Error opening file MENU1.WAV";
const std::string PreviousSave = [] {
  // A medium game, as F12 writes it: "nothing lost" means these bytes stay.
  std::string text = "11,15,3,5,27,3,5,754.5\r\n";
  for (int i = 0; i < 165; ++i)
    text += " 10 \r\n";
  for (int i = 0; i < 165; ++i)
    text += i % 6 == 0 ? " 1 \r\n" : " 0 \r\n";
  return text;
}();

void WriteSounds(const fs::path& folder, std::set<std::string> leftOut = {}) {
  leftOut.insert("menu1.wav");
  for (std::string_view file : PackSoundFiles) {
    if (leftOut.count(std::string(file)) == 0) {
      WriteTone(folder / std::string(file), {.seconds = 0.05});
    }
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  for (char c; in.get(c);)
    text += c;
  return text;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

bool ExitedWithZero(const std::optional<int>& status) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

class RealProgramFaults : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = std::make_unique<VirtualDisplay>(); }
  static void TearDownTestSuite() { display_.reset(); }
  void SetUp() override {
    if (!display_->Ok()) GTEST_SKIP() << "no virtual display (Xvfb) could be started";
  }

  // A small game begun, a cell revealed, F12: the save appears when the game went on.
  void PlayAndSave(RealProgram& game) {
    ASSERT_TRUE(game.WaitForOutput(MenuListening, 30)) << game.Output();
    ASSERT_TRUE(game.Keys({"Return"}, 1.0));
    ASSERT_TRUE(game.Keys({"Return"}, 1.0));
    // A key that lands while the new game greets the player is dropped, and the reveal may
    // tick for a while: F12 is pressed until the save appears.
    bool saved = false;
    for (int attempt = 0; attempt < 6 && !saved; ++attempt) {
      ASSERT_TRUE(game.Keys({"F12"}));
      saved = game.WaitForFile("savegame.dat", 8);
    }
    EXPECT_TRUE(saved) << "the game did not go on";
    EXPECT_TRUE(game.CloseWindow());
    EXPECT_TRUE(ExitedWithZero(game.WaitForExit(10))) << game.Output();
  }

  static std::unique_ptr<VirtualDisplay> display_;
};

std::unique_ptr<VirtualDisplay> RealProgramFaults::display_;

TEST_F(RealProgramFaults, NoSoundCard) {
  RealProgram game(*display_);
  WriteSounds(game.Folder());
  game.Start({.environment = {"ALSOFT_DRIVERS=no-such-driver"}});
  PlayAndSave(game);
  EXPECT_NE(game.Output().find("Unable to initialize DirectSound"), std::string::npos);
}

TEST_F(RealProgramFaults, EverySoundFileMissing) {
  RealProgram game(*display_);
  game.Start({.environment = {"ALSOFT_DRIVERS=null"}});
  PlayAndSave(game);
  EXPECT_NE(game.Output().find("Error opening file WBEGIN.WAV"), std::string::npos);
}

TEST_F(RealProgramFaults, EverySoundFileDamaged) {
  RealProgram game(*display_);
  for (std::string_view file : PackSoundFiles)
    std::ofstream(game.Folder() / std::string(file), std::ios::binary) << "RIFF\x24\0\0\0WAVEfmt ";
  game.Start({.environment = {"ALSOFT_DRIVERS=null"}});
  PlayAndSave(game);
  EXPECT_NE(game.Output().find("Error opening file WBEGIN.WAV"), std::string::npos);
}

TEST_F(RealProgramFaults, AFolderThatCannotBeWrittenKeepsThePreviousSaveAndF12SaysSo) {
  RealProgram game(*display_);
  // The error sound is left out too, so that its box shows F12 asking for it.
  WriteSounds(game.Folder(), {"error.wav"});
  std::ofstream(game.Folder() / "savegame.dat", std::ios::binary) << PreviousSave;
  const std::set<std::string> before = Names(game.Folder());
  // Root writes wherever it likes, so the program gives root up; a user is refused by the mode.
  const bool root = geteuid() == 0;
  if (!root) fs::permissions(game.Folder(), fs::perms::owner_read | fs::perms::owner_exec);
  // The player's own folder would lie inside the same read-only folder: nowhere takes the save.
  const std::string playerData = "XDG_DATA_HOME=" + (game.Folder() / "data").string();
  game.Start({.environment = {"ALSOFT_DRIVERS=null", playerData}, .asNobody = root});
  ASSERT_TRUE(game.WaitForOutput(MenuListening, 30)) << game.Output();
  ASSERT_TRUE(game.Keys({"Return"}, 1.5));
  ASSERT_TRUE(game.Keys({"F12"}, 1.5));
  EXPECT_TRUE(game.WaitForOutput("Error opening file ERROR.WAV", 10)) << game.Output();
  ASSERT_TRUE(game.Keys({"F11", "Right"}, 1.0));
  EXPECT_TRUE(game.CloseWindow());
  EXPECT_TRUE(ExitedWithZero(game.WaitForExit(10))) << "the game did not go on: " << game.Output();
  fs::permissions(game.Folder(), fs::perms::owner_all);
  EXPECT_EQ(ReadFile(game.Folder() / "savegame.dat"), PreviousSave);
  EXPECT_EQ(Names(game.Folder()), before);
}

TEST_F(RealProgramFaults, AWriteStoppedHalfWayKeepsThePreviousSaveWhole) {
  RealProgram game(*display_);
  WriteSounds(game.Folder());
  std::ofstream(game.Folder() / "savegame.dat", std::ios::binary) << PreviousSave;
  // The small game's save is about 700 bytes; the file size limit stops the write at 300.
  game.Start({.environment = {"ALSOFT_DRIVERS=null"}, .fileSizeLimit = 300});
  ASSERT_TRUE(game.WaitForOutput(MenuListening, 30)) << game.Output();
  ASSERT_TRUE(game.Keys({"Return"}, 1.5));
  ASSERT_TRUE(game.Keys({"F12"}, 1.5));
  // The program ignores SIGXFSZ, so the write fails as on a full disk and the game goes on: it
  // still takes keys, and ends cleanly at the close box.
  ASSERT_TRUE(game.Keys({"Right"}, 0.5));
  EXPECT_TRUE(game.CloseWindow());
  EXPECT_TRUE(ExitedWithZero(game.WaitForExit(10))) << game.Output();
  for (const auto& entry : fs::directory_iterator(game.Folder())) {
    EXPECT_EQ(entry.path().filename().string().find("savegame.dat.tmp"), std::string::npos)
        << "a temporary was left: " << entry.path();
  }
  EXPECT_EQ(ReadFile(game.Folder() / "savegame.dat"), PreviousSave);
}

TEST_F(RealProgramFaults, TheCloseBoxDuringABlockingSoundEndsTheProgramAtOnce) {
  RealProgram game(*display_);
  WriteSounds(game.Folder(), {"wbegin.wav"});
  WriteTone(game.Folder() / "wbegin.wav", {.seconds = 30});
  game.Start({.environment = {"ALSOFT_DRIVERS=null"}});
  ASSERT_TRUE(game.WaitForOutput(MenuListening, 30)) << game.Output();
  // Enter starts a game, whose greeting blocks for 30 s.
  ASSERT_TRUE(game.Keys({"Return"}, 1.5));
  const auto closed = std::chrono::steady_clock::now();
  EXPECT_TRUE(game.CloseWindow());
  EXPECT_TRUE(ExitedWithZero(game.WaitForExit(10))) << game.Output();
  EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(10));
}

TEST_F(RealProgramFaults, TheCloseBoxRightAfterAMessageBoxEndsTheProgram) {
  RealProgram game(*display_);
  WriteSounds(game.Folder(), {"title.wav"});
  game.Start({.environment = {"ALSOFT_DRIVERS=null"}});
  ASSERT_TRUE(game.WaitForOutput("Error opening file TITLE.WAV", 30)) << game.Output();
  EXPECT_TRUE(game.CloseWindow());
  EXPECT_TRUE(ExitedWithZero(game.WaitForExit(10))) << game.Output();
}

}  // namespace
}  // namespace tripfield::testing
