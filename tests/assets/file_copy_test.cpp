/*
 * Runs CopyCovered on real files in a temporary folder and checks both what lands on disk and what
 * is reported. Each case writes a source, copies it with a cover laid over its first bytes, then
 * reads the destination back. The answer has two layers: the outer Result says whether a
 * destination was made, and `copied` inside it says whether the source's bytes came over whole, so
 * the outer one is tested before the inner is read. A destination holding nothing but the cover is
 * therefore a success outside and a failure inside.
 */
#include "platform/file_copy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "test_folder.h"

namespace tripfield {
namespace {

namespace fs = std::filesystem;

TEST(CopyCovered, CoversTheStartAndKeepsEveryOtherByte) {
  struct Row {
    std::size_t size;
    std::string_view cover;
  };
  // Around the cover's end, and beyond the copy's first block and its 64 KiB buffer.
  const Row rows[] = {{0, "COVER"},   {3, "COVER"},      {5, "COVER"}, {6, "COVER"},
                      {300, "COVER"}, {300000, "COVER"}, {0, ""},      {300000, ""}};
  for (const Row& row : rows) {
    TestFolder folder;
    const std::string bytes = WaveBytes(row.size, 5);
    folder.Write("in", bytes);
    std::array<char, 8> head{};

    const Result<CoveredCopy> copy =
        CopyCovered(folder.Path() / "in", folder.Path() / "out", head, row.cover);

    // The cover is laid down whole even over a shorter source: size 3 still gives the five bytes
    // "COVER", and size 6 gives "COVER" followed by the source's sixth byte.
    std::string expected(row.cover);
    // Without the size check, substr would throw for a source shorter than the cover, as with size
    // 0 or 3.
    if (bytes.size() > expected.size()) expected += bytes.substr(expected.size());
    ASSERT_TRUE(copy && copy->copied) << row.size;
    EXPECT_EQ(folder.Read("out"), expected) << row.size;
    // The head is limited by the source and by the array: size 3 gives 3, size 300 gives 8.
    EXPECT_EQ(copy->headRead, std::min<std::size_t>(row.size, head.size())) << row.size;
    // The head holds the source's own first bytes, not the cover that replaced them in the copy.
    EXPECT_EQ(std::string(head.data(), copy->headRead), bytes.substr(0, copy->headRead));
    EXPECT_EQ(folder.Read("in"), bytes);
  }
}

TEST(CopyCovered, UnreadableSourceGivesTheCoverAloneAndALinkIsReplacedNotWritten) {
  TestFolder folder;
  // Nobody writes to this pipe, so a plain blocking open for reading would hang the test here.
  ASSERT_EQ(mkfifo((folder.Path() / "pipe").c_str(), 0644), 0);
  fs::create_symlink(folder.Path() / "nowhere", folder.Path() / "dangling");
  std::array<char, 4> head{};
  for (const char* source : {"pipe", "dangling", "missing"}) {
    const Result<CoveredCopy> copy =
        CopyCovered(folder.Path() / source, folder.Path() / "out", head, "C");
    ASSERT_TRUE(copy) << source;
    EXPECT_FALSE(copy->copied) << source;
    EXPECT_EQ(copy->headRead, 0u) << source;
    EXPECT_EQ(folder.Read("out"), "C") << source;
    fs::remove(folder.Path() / "out");
  }

  folder.Write("in", "new");
  folder.Write("target", "old");
  // Both names lead to the bytes of "target", one by a symbolic link and one by a hard link.
  // Writing in place through either would turn "old" into "new" there.
  fs::create_symlink(folder.Path() / "target", folder.Path() / "out");
  fs::create_hard_link(folder.Path() / "target", folder.Path() / "hard");
  for (const char* destination : {"out", "hard"}) {
    const Result<CoveredCopy> copy =
        CopyCovered(folder.Path() / "in", folder.Path() / destination, head, "");
    EXPECT_TRUE(copy && copy->copied) << destination;
    EXPECT_EQ(folder.Read(destination), "new");
    EXPECT_FALSE(fs::is_symlink(folder.Path() / destination));
  }
  EXPECT_EQ(folder.Read("target"), "old");
  fs::create_directory(folder.Path() / "folder");
  EXPECT_FALSE(CopyCovered(folder.Path() / "in", folder.Path() / "folder", head, ""));
  EXPECT_TRUE(fs::is_directory(folder.Path() / "folder"));

  // Told to keep what is there, it makes nothing over a file or a link, dangling or not.
  fs::create_symlink(folder.Path() / "nowhere", folder.Path() / "gone");
  for (const char* kept : {"target", "gone"}) {
    EXPECT_FALSE(
        CopyCovered(folder.Path() / "in", folder.Path() / kept, head, "", AtDestination::Keep))
        << kept;
  }
  EXPECT_EQ(folder.Read("target"), "old");
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "gone"));
  EXPECT_FALSE(fs::exists(folder.Path() / "nowhere"));
}

TEST(CopyCovered, ACopyCutShortIsReportedAndStillCovered) {
  TestFolder folder;
  const std::string bytes = WaveBytes(300000, 7);
  folder.Write("in", bytes);
  std::array<char, 8> head{};
  // No file of this process may grow past 100000 bytes: the copy fails part way.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with EFBIG
  // instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = before;
  // Only the soft limit is lowered, so the old value can be put back without privileges.
  limit.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const Result<CoveredCopy> copy =
      CopyCovered(folder.Path() / "in", folder.Path() / "out", head, "COVER");
  // Limit and handler are restored before the first assertion, because a failed ASSERT leaves the
  // test at once and later tests would inherit both.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);

  ASSERT_TRUE(copy);
  ASSERT_FALSE(copy->copied);
  // The system's words for the write that failed, not only that one did.
  EXPECT_EQ(copy->copied.reason(),
            "cannot write " + (folder.Path() / "out").string() + ": " + std::strerror(EFBIG));
  EXPECT_GE(copy->startWritten, 5u);  // the cover is whole
  const std::string out = folder.Read("out");
  ASSERT_GE(out.size(), 5u);
  EXPECT_EQ(out.substr(0, 5), "COVER");
  EXPECT_LT(out.size(), bytes.size());
}

TEST(CopyCovered, TheCopyIsReadableAndWritableByItsOwner) {
  TestFolder folder;
  folder.Write("in", "bytes");
  fs::permissions(folder.Path() / "in", fs::perms::owner_read | fs::perms::group_read);
  std::array<char, 1> head{};
  const Result<CoveredCopy> copy =
      CopyCovered(folder.Path() / "in", folder.Path() / "out", head, "");
  ASSERT_TRUE(copy && copy->copied);
  const fs::perms perms = fs::status(folder.Path() / "out").permissions();
  // The source has no write permission for its owner, yet the copy has it: the mode is not simply
  // carried over.
  EXPECT_EQ(perms & fs::perms::owner_all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(perms & fs::perms::others_all, fs::perms::none);
  EXPECT_TRUE(OverwriteStart(folder.Path() / "out", "B"));
  EXPECT_EQ(folder.Read("out"), "Bytes");
}

}  // namespace
}  // namespace tripfield
