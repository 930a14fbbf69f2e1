// The saved game when the disk will not take it: a folder the program may not write, and a
// write that stops half-way. The previous save must stay whole and loadable, F12 says that it
// failed, and the game goes on; a player's own folder, when there is one, takes the save. Each case
// runs in a child process, which gives up root or takes a file size limit without touching the test
// process.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/saved_game.h"
#include "platform/file_replace.h"
#include "platform/key_codes.h"
#include "speech/sound_files.h"
#include "tests/support/fresh_saved_game.h"
#include "tests/support/game_scenario.h"

namespace tripfield::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;

// A medium game in progress, saved before: the test's "nothing lost".
std::string PreviousSave() {
  SavedGame game = FreshSavedGame(11, 15);
  game.CursorRow = game.AnnounceRow = 3;
  game.CursorCol = game.AnnounceCol = 5;
  game.StartTime = 754.5f;
  for (int r = 1; r <= 11; ++r) {
    for (int c = 1; c <= 15; ++c)
      game.MineMap[std::size_t(r)][std::size_t(c)] = (r * 15 + c) % 6 == 0;
  }
  int mines = 0;
  for (const auto& row : game.MineMap) {
    for (std::int16_t m : row)
      mines += m;
  }
  game.Board[1][1] = CellFlagged;
  game.MineMap[1][1] = 1;
  game.FlagsLeft = static_cast<std::int16_t>(mines);
  return FormatSavedGame(game);
}

// The program's folder: every sound, and the previous save.
struct GameFolder {
  GameFolder() {
    for (std::string_view file : PackSoundFiles)
      WriteTone(folder.Path() / std::string(file), {.seconds = 0.01});
    std::ofstream(folder.Path() / SavedGameFileName, std::ios::binary) << previous;
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      names.insert(entry.path().filename().string());
    return names;
  }
  std::string Save() const {
    return ReadWholeFile(folder.Path() / SavedGameFileName, SavedGameMaxBytes).value_or("");
  }

  TempFolder folder;
  const std::string previous = PreviousSave();
};

[[noreturn]] void ChildFails(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::fflush(stderr);
  _exit(1);
}

// In the child: a small game, F12 (which cannot be written beside the program), then F11,
// which must bring back the previous medium game whole, or with a player's folder the small
// game just saved there; then a confirmed quit and the exit.
[[noreturn]] void PlaySaveAndLoad(const GameFolder& game, const std::string& playerFolder = "") {
  GameScenario s;
  s.platform.SetExecutableFolder(game.folder.Path().string());
  s.platform.SetUserDataFolder(playerFolder);
  s.KeysAtNextWaits({vk::Enter, vk::Right, vk::Function(12), vk::Function(11), vk::Letter('Q'),
                     vk::Letter('Y'), vk::Down, vk::Down, vk::Down, vk::Down, vk::Enter});
  s.platform.SetIdleLimit(60);
  if (s.Run() != 0 || !s.platform.Unloaded()) ChildFails("the program did not end normally");
  if (!s.Boxes().empty()) ChildFails("a box: " + s.Boxes().front().text);
  const std::vector<std::string> heard = s.StartedAfterGreeting();
  const bool errorHeard = std::find(heard.begin(), heard.end(), "error.wav") != heard.end();
  if (!playerFolder.empty()) {
    if (errorHeard) ChildFails("the save into the player's folder failed");
    if (s.Model().size.Rows != 8) ChildFails("F11 did not bring back the game just saved");
  } else {
    if (!errorHeard) ChildFails("the failed save was not heard");
    if (s.Model().size.Rows != 11 || s.Model().size.Cols != 15 || s.Game().CursorRow != 3 ||
        s.Game().CursorCol != 5) {
      ChildFails("F11 did not bring back the previous save");
    }
  }
  if (s.device.LiveBuffers() != 0) ChildFails("buffers left");
  std::fflush(stderr);
  _exit(0);
}

// In the child: a file size limit of 300 bytes, then the story.
[[noreturn]] void PlayUnderSizeLimit(const GameFolder& game, void (*onSignal)(int)) {
  const rlimit limit{300, 300};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) ChildFails("no file size limit");
  signal(SIGXFSZ, onSignal);
  PlaySaveAndLoad(game);
}

void ExpectPreviousSaveWhole(const GameFolder& game, const std::set<std::string>& before) {
  EXPECT_EQ(game.Save(), game.previous) << "the previous save was damaged";
  EXPECT_EQ(game.Names(), before) << "the failed save left a file behind";
}

TEST(SaveFaults, AFolderThatCannotBeWrittenKeepsThePreviousSaveWholeAndSavesInThePlayersOwn) {
  for (const bool playerFolder : {false, true}) {
    GameFolder game;
    const std::set<std::string> before = game.Names();
    const bool root = geteuid() == 0;
    // The player's folder does not exist yet; its parent is open to the child's user.
    TempFolder home;
    fs::permissions(home.Path(), fs::perms::all);
    const fs::path player = home.Path() / "share" / "orlo-tripfield";
    // Root writes wherever it likes: the child gives root up, for a user who may only read.
    if (!root) fs::permissions(game.folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EXIT(
        {
          if (root && (setgid(Nobody) != 0 || setuid(Nobody) != 0))
            ChildFails("cannot become nobody");
          if (access(game.folder.Path().c_str(), W_OK) == 0) ChildFails("the folder is writable");
          PlaySaveAndLoad(game, playerFolder ? player.string() + "/" : "");
        },
        ::testing::ExitedWithCode(0), "")
        << (playerFolder ? "with" : "without") << " a player's folder";
    fs::permissions(game.folder.Path(), fs::perms::owner_all);
    ExpectPreviousSaveWhole(game, before);
    EXPECT_EQ(fs::exists(player / SavedGameFileName), playerFolder);
  }
}

TEST(SaveFaults, AWriteThatFailsHalfWayKeepsThePreviousSaveWhole) {
  GameFolder game;
  const std::set<std::string> before = game.Names();
  // The new save of the small game is about 700 bytes: the limit stops it after 300. With
  // SIGXFSZ ignored the write fails with EFBIG, as on a full disk.
  EXPECT_EXIT(PlayUnderSizeLimit(game, SIG_IGN), ::testing::ExitedWithCode(0), "");
  ExpectPreviousSaveWhole(game, before);
}

TEST(SaveFaults, AProgramKilledByTheFileSizeLimitMidSaveKeepsThePreviousSaveWhole) {
  GameFolder game;
  const std::set<std::string> before = game.Names();
  // The default action of SIGXFSZ ends the process in the middle of the write.
  EXPECT_EXIT(PlayUnderSizeLimit(game, SIG_DFL), ::testing::KilledBySignal(SIGXFSZ), "");
  EXPECT_EQ(game.Save(), game.previous) << "the previous save was damaged";
  std::set<std::string> left = game.Names();
  for (const std::string& name : before)
    left.erase(name);
  ASSERT_EQ(left.size(), 1u) << "the killed save left no temporary behind to clear";
  // A later run's save clears it, once it is old enough that no run can be writing it.
  const fs::path leftover = game.folder.Path() / *left.begin();
  fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(2));
  GameScenario s;
  s.platform.SetExecutableFolder(game.folder.Path().string());
  s.KeysAtNextWaits({vk::Enter, vk::Function(12), vk::Letter('Q'), vk::Letter('Y'), vk::Down,
                     vk::Down, vk::Down, vk::Down, vk::Enter});
  s.platform.SetIdleLimit(60);
  EXPECT_EQ(s.Run(), 0);
  EXPECT_NE(game.Save(), game.previous) << "the later save did not happen";
  EXPECT_FALSE(fs::exists(leftover)) << leftover;
}

}  // namespace
}  // namespace tripfield::testing
