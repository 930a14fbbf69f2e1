#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/saved_game.h"
#include "platform/file_replace.h"
#include "tests/support/wave_writer.h"

namespace tripfield {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  char c = 0;
  while (in.get(c))
    text += c;
  return text;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

using Names = std::vector<std::string>;

// A save as big as the largest game, so that a write cannot finish in one small piece.
const std::string NewSave = std::string(4700, 'n') + "\r\n";
const std::string OldSave = "the last good save\r\n";

TEST(ReplaceFileContents, WritesAndReplacesWholeContents) {
  TempFolder folder;
  const fs::path save = folder.Path() / "savegame.dat";
  ASSERT_TRUE(ReplaceFileContents(save, OldSave));
  EXPECT_EQ(Contents(save), OldSave);
  ASSERT_TRUE(ReplaceFileContents(save, NewSave));
  EXPECT_EQ(Contents(save), NewSave);
  ASSERT_TRUE(ReplaceFileContents(save, "short"));  // nothing of the longer file is left
  EXPECT_EQ(Contents(save), "short");
  ASSERT_TRUE(ReplaceFileContents(save, ""));
  EXPECT_EQ(Contents(save), "");
  EXPECT_EQ(Entries(folder.Path()), Names{"savegame.dat"});
}

TEST(ReplaceFileContents, ReplacesALinkInsteadOfWritingThroughIt) {
  TempFolder folder;
  const fs::path save = folder.Path() / "savegame.dat";
  const fs::path elsewhere = folder.Path() / "elsewhere.txt";
  Write(elsewhere, "not ours");
  fs::create_symlink(elsewhere, save);
  ASSERT_TRUE(ReplaceFileContents(save, NewSave));
  EXPECT_FALSE(fs::is_symlink(save));
  EXPECT_EQ(Contents(save), NewSave);
  EXPECT_EQ(Contents(elsewhere), "not ours");
}

TEST(ReplaceFileContents, FailureLeavesTheOldFileWholeAndNoTemporary) {
  TempFolder folder;
  const fs::path save = folder.Path() / "savegame.dat";

  // No folder to put the temporary in.
  EXPECT_FALSE(ReplaceFileContents(folder.Path() / "missing" / "savegame.dat", NewSave));
  EXPECT_EQ(Entries(folder.Path()), Names{});

  // A folder stands where the file should go: the move fails after the write.
  fs::create_directory(save);
  Write(save / "inside", OldSave);
  EXPECT_FALSE(ReplaceFileContents(save, NewSave));
  EXPECT_EQ(Entries(folder.Path()), Names{"savegame.dat"});
  EXPECT_EQ(Contents(save / "inside"), OldSave);
  fs::remove_all(save);

  // The disk fills midway through the write. A file size limit fails the write as a full disk
  // does, even for root; without SIGXFSZ ignored it would end the process instead.
  Write(save, OldSave);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 1000;
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool replaced = ReplaceFileContents(save, NewSave);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(Contents(save), OldSave);
  EXPECT_EQ(Entries(folder.Path()), Names{"savegame.dat"});
}

TEST(ReplaceFileContents, ReadOnlyFolderLosesNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempFolder folder;
  const fs::path save = folder.Path() / "savegame.dat";
  Write(save, OldSave);
  fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  const bool replaced = ReplaceFileContents(save, NewSave);
  fs::permissions(folder.Path(), fs::perms::owner_all);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(Contents(save), OldSave);
  EXPECT_EQ(Entries(folder.Path()), Names{"savegame.dat"});
}

TEST(ReplaceFileContents, KeepsTheModeOfTheFileItReplacesAndLeavesAReadOnlyOneAlone) {
  TempFolder folder;
  const fs::path save = folder.Path() / "savegame.dat";
  const struct {
    fs::perms mode;
    bool replaced;
  } cases[] = {
      {fs::perms::owner_read | fs::perms::owner_write, true},
      {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
           fs::perms::others_read,
       true},
      // Read-only, for root too: the player asked for it to stay.
      {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false},
  };
  for (const auto& c : cases) {
    fs::remove(save);
    Write(save, OldSave);
    fs::permissions(save, c.mode);
    EXPECT_EQ(ReplaceFileContents(save, NewSave), c.replaced) << int(c.mode);
    EXPECT_EQ(Contents(save), c.replaced ? NewSave : OldSave) << int(c.mode);
    EXPECT_EQ(fs::status(save).permissions() & fs::perms::all, c.mode) << int(c.mode);
    EXPECT_EQ(Entries(folder.Path()), Names{"savegame.dat"});
  }
}

TEST(ReplaceFileContents, RemovesOnlyItsOwnTemporariesThatAnEarlierRunLeftBehind) {
  TempFolder folder;
  const fs::path dir = folder.Path();
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  struct Left {
    const char* name;
    bool old;
    bool removed;
  };
  const Left left[] = {
      {"savegame.dat.tmp-0123abcd", true, true},    // a crash mid-save
      {"savegame.dat.tmp-9f9f9f9f", false, false},  // another run may be writing it now
      {"savegame.dat.tmp-0123abc", true, false},    // not a name we make
      {"savegame.dat.tmp-0123abcde", true, false}, {"savegame.dat.tmp-0123ABCD", true, false},
      {"other.dat.tmp-0123abcd", true, false},     {"notes.txt", true, false},
  };
  for (const Left& l : left) {
    Write(dir / l.name, "left");
    if (l.old) fs::last_write_time(dir / l.name, old);
  }
  // A link named like a temporary is not ours to follow or remove.
  fs::create_symlink(dir / "notes.txt", dir / "savegame.dat.tmp-00000000");
  ASSERT_TRUE(ReplaceFileContents(dir / "savegame.dat", NewSave));
  for (const Left& l : left)
    EXPECT_EQ(fs::exists(dir / l.name), !l.removed) << l.name;
  EXPECT_TRUE(fs::is_symlink(dir / "savegame.dat.tmp-00000000"));
  EXPECT_EQ(Contents(dir / "savegame.dat"), NewSave);
}

TEST(ReadWholeFile, ReadsOnlySmallRegularFiles) {
  TempFolder folder;
  const fs::path dir = folder.Path();
  Write(dir / "save", OldSave);
  Write(dir / "empty", "");
  Write(dir / "at limit", std::string(100, 'a'));
  Write(dir / "over limit", std::string(101, 'a'));
  fs::create_directory(dir / "folder");
  // Opening a FIFO for reading would wait for a writer forever.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "save", dir / "link");

  EXPECT_EQ(ReadWholeFile(dir / "save", 100), OldSave);
  EXPECT_EQ(ReadWholeFile(dir / "link", 100), OldSave);
  EXPECT_EQ(ReadWholeFile(dir / "empty", 100), "");
  EXPECT_EQ(ReadWholeFile(dir / "at limit", 100), std::string(100, 'a'));
  EXPECT_EQ(ReadWholeFile(dir / "over limit", 100), std::nullopt);
  EXPECT_EQ(ReadWholeFile(dir / "missing", 100), std::nullopt);
  EXPECT_EQ(ReadWholeFile(dir / "folder", 100), std::nullopt);
  EXPECT_EQ(ReadWholeFile(dir / "fifo", 100), std::nullopt);
  EXPECT_EQ(ReadWholeFile("/dev/zero", SavedGameMaxBytes), std::nullopt);
}

}  // namespace
}  // namespace tripfield
