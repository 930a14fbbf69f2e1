// The built game itself under the faults of a player's machine, on a virtual display of the
// test's own with OpenAL Soft's silent output. Each case runs on three desktops: with zenity,
// whose GTK dialogs the test answers as a player does; without it on a display with the
// machine's X fonts, where SDL draws its own boxes; and without either, where no box can be
// drawn and only the error output line is left. The sound "menu1.wav" is left out of every
// folder: its box comes up as the menu starts to listen.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "platform/sdl/dialog_program.h"
#include "speech/sound_files.h"
#include "tests/faults/real_program.h"
#include "tests/speechd/speechd_daemon.h"
#include "tests/support/text_file.h"

namespace tripfield::testing {

namespace {

// Where the program's message boxes come from.
enum class Desktop { Zenity, SdlBoxes, NoBoxes };

const char* NameOf(Desktop desktop) {
  switch (desktop) {
    case Desktop::Zenity:
      return "WithZenity";
    case Desktop::SdlBoxes:
      return "WithXFonts";
    case Desktop::NoBoxes:
      return "WithoutXFonts";
  }
  return "";
}

void PrintTo(Desktop desktop, std::ostream* out) {
  *out << NameOf(desktop);
}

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

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

::testing::AssertionResult ExitedWithZero(const std::optional<int>& status) {
  if (!status) return ::testing::AssertionFailure() << "still running; killed";
  if (WIFSIGNALED(*status)) return ::testing::AssertionFailure() << "signal " << WTERMSIG(*status);
  if (WEXITSTATUS(*status) != 0) {
    return ::testing::AssertionFailure() << "exit status " << WEXITSTATUS(*status);
  }
  return ::testing::AssertionSuccess();
}

bool HasBox(const RealProgram& game, const BoxLine& box) {
  const std::vector<BoxLine> lines = game.BoxLines();
  return std::find(lines.begin(), lines.end(), box) != lines.end();
}

const BoxLine NoDevice = {"Tripfield",
                          "Unable to initialize DirectSound - sound card may not be present"};

using Fonts = VirtualDisplay::Fonts;

class RealProgramFaults : public ::testing::TestWithParam<Desktop> {
 protected:
  static void TearDownTestSuite() { displays_.clear(); }
  void SetUp() override {
    const Fonts fonts = GetParam() == Desktop::NoBoxes ? Fonts::BuiltInOnly : Fonts::Installed;
    auto& display = displays_[fonts];
    if (!display) display = std::make_unique<VirtualDisplay>(fonts);
    display_ = display.get();
    ASSERT_TRUE(display_->Ok()) << "no virtual display (Xvfb) could be started";
    if (Zenity()) {
      ASSERT_FALSE(FindDialogProgram().empty()) << "scripts/install-deps test installs zenity";
    }
  }

  bool Zenity() const { return GetParam() == Desktop::Zenity; }

  // Every box the program showed was found by its caption and closed, in the order of their
  // error output lines; where no box can be drawn, there was none to close.
  void ExpectBoxesAnswered(const RealProgram& game) {
    const bool drawn = game.BoxesDrawn();
    const std::size_t shown = game.BoxLines().size();
    // The last box may close just as the program ends.
    for (int i = 0; i < 40 && drawn && game.AnsweredBoxes().size() < shown; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::vector<std::string> answered = game.AnsweredBoxes();
    const std::vector<BoxLine> lines = game.BoxLines();
    ASSERT_LE(answered.size(), lines.size());
    for (std::size_t i = 0; i < answered.size(); ++i)
      EXPECT_EQ(answered[i], lines[i].caption) << "box " << i << ": " << lines[i].text;
    if (drawn) {
      EXPECT_GT(lines.size(), 0u);
      EXPECT_EQ(answered.size(), lines.size()) << game.Output();
    }
  }

  // A small game begun, a step to the next cell, F12: the save appears when the game went on.
  // No cell is revealed: a reveal that clears a whole region shows a box for every cell, and
  // on a loaded machine answering them all outlasts any wait.
  void PlayAndSave(RealProgram& game) {
    ASSERT_TRUE(game.WaitForOutput(MenuListening, 30)) << game.Output();
    ASSERT_TRUE(game.Keys({"Return", "Right", "F12"})) << game.Output();
    EXPECT_TRUE(game.WaitForFile("savegame.dat", 10))
        << "the game did not go on: " << game.Output();
    EXPECT_TRUE(game.CloseWindow());
    EXPECT_TRUE(ExitedWithZero(game.WaitForExit(10))) << game.Output();
    ExpectBoxesAnswered(game);
  }

  static std::map<Fonts, std::unique_ptr<VirtualDisplay>> displays_;
  VirtualDisplay* display_ = nullptr;
};

std::map<Fonts, std::unique_ptr<VirtualDisplay>> RealProgramFaults::displays_;

TEST_P(RealProgramFaults, NoSoundCard) {
  RealProgram game(*display_, Zenity());
  WriteSounds(game.Folder());
  game.Start({.environment = {"ALSOFT_DRIVERS=no-such-driver"}});
  PlayAndSave(game);
  EXPECT_TRUE(HasBox(game, NoDevice)) << game.Output();
}

TEST_P(RealProgramFaults, EverySoundFileMissing) {
  RealProgram game(*display_, Zenity());
  game.Start({.environment = {"ALSOFT_DRIVERS=null"}});
  PlayAndSave(game);
  EXPECT_TRUE(HasBox(game, {"Error! ", "Error opening file WBEGIN.WAV"})) << game.Output();
}

TEST_P(RealProgramFaults, EverySoundFileDamaged) {
  RealProgram game(*display_, Zenity());
  for (std::string_view file : PackSoundFiles)
    std::ofstream(game.Folder() / std::string(file), std::ios::binary) << "RIFF\x24\0\0\0WAVEfmt ";
  game.Start({.environment = {"ALSOFT_DRIVERS=null"}});
  PlayAndSave(game);
  EXPECT_TRUE(HasBox(game, {"Error! ", "Error opening file WBEGIN.WAV"})) << game.Output();
}

TEST_P(RealProgramFaults, AFolderThatCannotBeWrittenKeepsThePreviousSaveAndF12SaysSo) {
  RealProgram game(*display_, Zenity());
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
  ASSERT_TRUE(game.Keys({"Return", "F12"})) << game.Output();
  EXPECT_TRUE(game.WaitForOutput("Error opening file ERROR.WAV", 10)) << game.Output();
  ASSERT_TRUE(game.Keys({"F11", "Right"})) << game.Output();
  EXPECT_TRUE(game.CloseWindow());
  EXPECT_TRUE(ExitedWithZero(game.WaitForExit(10))) << "the game did not go on: " << game.Output();
  ExpectBoxesAnswered(game);
  fs::permissions(game.Folder(), fs::perms::owner_all);
  EXPECT_EQ(ReadText(game.Folder() / "savegame.dat"), PreviousSave);
  EXPECT_EQ(Names(game.Folder()), before);
}

TEST_P(RealProgramFaults, AWriteStoppedHalfWayKeepsThePreviousSaveWhole) {
  RealProgram game(*display_, Zenity());
  WriteSounds(game.Folder());
  std::ofstream(game.Folder() / "savegame.dat", std::ios::binary) << PreviousSave;
  // The small game's save is about 700 bytes; the file size limit stops the write at 300.
  game.Start({.environment = {"ALSOFT_DRIVERS=null"}, .fileSizeLimit = 300});
  ASSERT_TRUE(game.WaitForOutput(MenuListening, 30)) << game.Output();
  ASSERT_TRUE(game.Keys({"Return", "F12"})) << game.Output();
  // The program ignores SIGXFSZ, so the write fails as on a full disk and the game goes on: it
  // still takes keys, and ends cleanly at the close box.
  ASSERT_TRUE(game.Keys({"Right"})) << game.Output();
  EXPECT_TRUE(game.CloseWindow());
  EXPECT_TRUE(ExitedWithZero(game.WaitForExit(10))) << game.Output();
  ExpectBoxesAnswered(game);
  for (const auto& entry : fs::directory_iterator(game.Folder())) {
    EXPECT_EQ(entry.path().filename().string().find("savegame.dat.tmp"), std::string::npos)
        << "a temporary was left: " << entry.path();
  }
  EXPECT_EQ(ReadText(game.Folder() / "savegame.dat"), PreviousSave);
}

TEST_P(RealProgramFaults, TheCloseBoxDuringABlockingSoundEndsTheProgramAtOnce) {
  RealProgram game(*display_, Zenity());
  WriteSounds(game.Folder(), {"wbegin.wav"});
  WriteTone(game.Folder() / "wbegin.wav", {.seconds = 30});
  game.Start({.environment = {"ALSOFT_DRIVERS=null"}});
  ASSERT_TRUE(game.WaitForOutput(MenuListening, 30)) << game.Output();
  // Enter starts a game, whose greeting blocks for 30 s; the close comes once Enter is taken.
  ASSERT_TRUE(game.Keys({"Return"})) << game.Output();
  const auto closed = std::chrono::steady_clock::now();
  EXPECT_TRUE(game.CloseWindow());
  EXPECT_TRUE(ExitedWithZero(game.WaitForExit(10))) << game.Output();
  EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(10));
  ExpectBoxesAnswered(game);
}

TEST_P(RealProgramFaults, TheWindowDestroyedByAnotherClientEndsTheProgramAsTheCloseBoxDoes) {
  RealProgram game(*display_, Zenity());
  WriteSounds(game.Folder(), {"wbegin.wav"});
  WriteTone(game.Folder() / "wbegin.wav", {.seconds = 30});
  std::ofstream(game.Folder() / "savegame.dat", std::ios::binary) << PreviousSave;
  game.Start({.environment = {"ALSOFT_DRIVERS=null"}});
  ASSERT_TRUE(game.WaitForOutput(MenuListening, 30)) << game.Output();
  // In the new game's greeting, which blocks for 30 s, once Enter is taken.
  ASSERT_TRUE(game.Keys({"Return"})) << game.Output();
  EXPECT_TRUE(game.DestroyWindow());
  EXPECT_TRUE(ExitedWithZero(game.WaitForExit(10))) << game.Output();
  ExpectBoxesAnswered(game);
  // Xlib's own end says "X Error"; a device left open says so as the process goes.
  EXPECT_EQ(game.Output().find("X Error"), std::string::npos) << game.Output();
  EXPECT_EQ(game.Output().find("not closed"), std::string::npos) << game.Output();
  EXPECT_EQ(ReadText(game.Folder() / "savegame.dat"), PreviousSave);
}

TEST_P(RealProgramFaults, TheCloseBoxRightAfterAMessageBoxEndsTheProgram) {
  RealProgram game(*display_, Zenity());
  WriteSounds(game.Folder(), {"title.wav"});
  game.Start({.environment = {"ALSOFT_DRIVERS=null"}});
  ASSERT_TRUE(game.WaitForOutput("Error opening file TITLE.WAV", 30)) << game.Output();
  EXPECT_TRUE(game.CloseWindow());
  EXPECT_TRUE(ExitedWithZero(game.WaitForExit(10))) << game.Output();
  EXPECT_TRUE(HasBox(game, {"Error! ", "Error opening file TITLE.WAV"})) << game.Output();
  ExpectBoxesAnswered(game);
}

TEST_P(RealProgramFaults, ABoxNoScreenReaderCanReadIsSpokenThroughTheDaemon) {
  const std::string text = "Error opening file MENU1.WAV";
  for (const char* speech : {"recordings", "dispatcher"}) {
    SpeechdDaemon daemon;
    ASSERT_TRUE(daemon.Ok()) << daemon.Errors();
    RealProgram game(*display_, Zenity());
    WriteSounds(game.Folder());
    game.Start({.environment = {"ALSOFT_DRIVERS=null", "SPEECHD_ADDRESS=" + daemon.Address(),
                                std::string("TRIPFIELD_SPEECH=") + speech}});
    ASSERT_TRUE(game.WaitForOutput(MenuListening, 30)) << game.Output();
    // A screen reader reads zenity's box itself: the text is not said twice.
    if (!Zenity()) {
      EXPECT_TRUE(daemon.WaitForLast(text, 15)) << speech << ": " << game.Output();
    }
    EXPECT_TRUE(game.CloseWindow());
    EXPECT_TRUE(ExitedWithZero(game.WaitForExit(10))) << game.Output();
    ExpectBoxesAnswered(game);
    const std::vector<std::string> said = daemon.SpokenTexts();
    EXPECT_EQ(std::count(said.begin(), said.end(), text) > 0, !Zenity()) << speech;
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealProgramFaults,
                         ::testing::Values(Desktop::Zenity, Desktop::SdlBoxes, Desktop::NoBoxes),
                         [](const auto& test) { return std::string(NameOf(test.param)); });

}  // namespace
}  // namespace tripfield::testing
