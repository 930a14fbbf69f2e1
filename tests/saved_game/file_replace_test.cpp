#include <gmock/gmock.h>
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
#include "tests/support/unprivileged_run.h"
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
using ::testing::AllOf;
using ::testing::HasSubstr;

// The reason of a failed result; a success shows as a reason no failure gives.
template <typename T>
std::string ReasonOf(const Result<T>& result) {
  return result ? "(succeeded)" : result.reason();
}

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

  // No folder to put the temporary in. The reason names the file and what went wrong.
  const fs::path nowhere = folder.Path() / "missing" / "savegame.dat";
  EXPECT_THAT(ReasonOf(ReplaceFileContents(nowhere, NewSave)),
              AllOf(HasSubstr(nowhere.string()), HasSubstr("No such file or directory")));
  EXPECT_EQ(Entries(folder.Path()), Names{});

  // A folder stands where the file should go: the move fails after the write.
  fs::create_directory(save);
  Write(save / "inside", OldSave);
  EXPECT_THAT(ReasonOf(ReplaceFileContents(save, NewSave)),
              AllOf(HasSubstr("cannot move the new file over " + save.string()),
                    HasSubstr("Is a directory")));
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
  const Result<void> replaced = ReplaceFileContents(save, NewSave);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
  EXPECT_THAT(ReasonOf(replaced), HasSubstr("File too large"));
  EXPECT_EQ(Contents(save), OldSave);
  EXPECT_EQ(Entries(folder.Path()), Names{"savegame.dat"});
}

TEST(ReplaceFileContents, ReadOnlyFolderLosesNothing) {
  if (testing::RanAsUnprivilegedUser()) return;
  TempFolder folder;
  const fs::path save = folder.Path() / "savegame.dat";
  Write(save, OldSave);
  fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  const Result<void> replaced = ReplaceFileContents(save, NewSave);
  fs::permissions(folder.Path(), fs::perms::owner_all);
  EXPECT_THAT(ReasonOf(replaced), HasSubstr("Permission denied"));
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
    const Result<void> replaced = ReplaceFileContents(save, NewSave);
    EXPECT_EQ(replaced.ok(), c.replaced) << int(c.mode);
    if (!c.replaced) {
      EXPECT_EQ(replaced.reason(), save.string() + " is read-only");
    }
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

  const struct {
    fs::path path;
    std::size_t maxBytes;
    std::string contents;  // or, when the read fails, a part of its reason
    bool read;
  } cases[] = {
      {dir / "save", 100, OldSave, true},
      {dir / "link", 100, OldSave, true},
      {dir / "empty", 100, "", true},
      {dir / "at limit", 100, std::string(100, 'a'), true},
      {dir / "over limit", 100, "over limit is larger than 100 bytes", false},
      {dir / "missing", 100, "missing: No such file or directory", false},
      {dir / "folder", 100, "folder is not a regular file", false},
      {dir / "fifo", 100, "fifo is not a regular file", false},
      {"/dev/zero", SavedGameMaxBytes, "/dev/zero is not a regular file", false},
  };
  for (const auto& c : cases) {
    const Result<std::string> text = ReadWholeFile(c.path, c.maxBytes);
    EXPECT_EQ(text.ok(), c.read) << c.path;
    if (c.read) {
      EXPECT_EQ(text.value_or(""), c.contents) << c.path;
    } else {
      EXPECT_THAT(ReasonOf(text), HasSubstr(c.contents)) << c.path;
    }
  }
}

}  // namespace
}  // namespace tripfield
