// The tripfield-encode program itself, run as a user would run it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_folder.h"
#include "tests/support/shell_run.h"

namespace tripfield {
namespace {

namespace fs = std::filesystem;
using ToolRun = testing::ShellRun;
using testing::ShellQuoted;

// The arguments reach the shell as they are, so a caller must quote its paths; an unquoted "a b"
// arrives as two arguments.
ToolRun RunTool(const std::string& arguments) {
  return testing::RunShell(ShellQuoted(TRIPFIELD_ENCODE_TOOL) + " " + arguments);
}

TEST(EncodeTool, ExplainsItsUsage) {
  ToolRun help = RunTool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: tripfield-encode [FOLDER]"), std::string::npos);
  EXPECT_NE(help.out.find("--restore [FOLDER] [--out DIR]"), std::string::npos);
  // Wrong usage has its own status, 2, apart from the 1 of a run that failed, and its text goes to
  // the error stream. The cases include one folder too many, --out without --restore, and --out
  // without its directory.
  for (const char* wrong : {"--frobnicate", "a b", "--out x", "--restore --out", "--force"}) {
    ToolRun run = RunTool(wrong);
    EXPECT_EQ(run.status, 2) << wrong;
    EXPECT_NE(run.err.find("Usage:"), std::string::npos) << wrong;
  }
}

TEST(EncodeTool, EncodesAFolderAndRestoresIt) {
  TestFolder folder;
  const std::string source = WaveBytes(500, 1);
  folder.Write("wbye.wav", source);
  folder.Write("notes.txt", "text");
  const std::string path = ShellQuoted(folder.Path().string());

  ToolRun encode = RunTool(path);
  EXPECT_EQ(encode.status, 0) << encode.err;
  // The text file is passed over without a word. The name loses its extension, is put in capitals
  // and is padded with spaces to 12 characters, here 4 letters and 8 spaces.
  EXPECT_EQ(encode.out,
            "1001.VXA <- wbye.wav as \"WBYE        \"\n"
            "SF.dm <- 1 record and the end record\n");
  EXPECT_EQ(encode.err, "");

  ToolRun restore = RunTool("--restore " + path);
  EXPECT_EQ(restore.status, 0) << restore.err;
  EXPECT_EQ(restore.out, (folder.Path() / "restored" / "WBYE.WAV").string() + " <- 1001.VXA\n");
  // Without --out the files go to "restored" inside the folder, and the header taken from the
  // index makes the file equal to its source byte for byte.
  EXPECT_EQ(folder.Read("restored/WBYE.WAV"), source);
}

TEST(EncodeTool, ReportsLongNamesAndShortSources) {
  TestFolder folder;
  // One file causes both reports: its base name has 15 characters, and its 4 bytes are short of
  // the 44 that a header takes.
  folder.Write("wtimetocomplete.wav", "RIFF");
  ToolRun run = RunTool(ShellQuoted(folder.Path().string()));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Error! Filename too long, must be 12 characters or less. File: "
                         "WTIMETOCOMPLETE"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("header of 4 bytes"), std::string::npos) << run.err;
}

TEST(EncodeTool, PrintsAFilesLineOnlyOnceItIsWritten) {
  TestFolder folder;
  folder.Write("a.wav", WaveBytes(500, 1));
  // A folder where the masked file should go: not even root can write it.
  fs::create_directory(folder.Path() / "1001.VXA");
  ToolRun run = RunTool(ShellQuoted(folder.Path().string()));
  EXPECT_EQ(run.status, 1);
  // The record still goes into the index when the masked file fails, so only the line for a.wav is
  // missing.
  EXPECT_EQ(run.out, "SF.dm <- 1 record and the end record\n");
  EXPECT_NE(run.err.find("a.wav: cannot be copied"), std::string::npos) << run.err;
}

// The issue a player meets: a restore into the sound folder itself, where the player's own
// files are. On a file system that ignores case, MENU1.WAV would be written over menu1.wav.
TEST(EncodeTool, RestoreLeavesThePlayersFilesAloneAndSaysSoUnlessForced) {
  TestFolder folder;
  const std::string menu = WaveBytes(500, 1);
  folder.Write("menu1.wav", menu);
  const std::string path = ShellQuoted(folder.Path().string());
  ASSERT_EQ(RunTool(path).status, 0);
  // Changed after the encoding, so that the encoded bytes and the file on disk differ and an
  // overwrite would show.
  folder.Write("menu1.wav", "the player's own since");
  const auto before = folder.Snapshot();
  const std::string restore = "--restore " + path + " --out " + path;

  ToolRun kept = RunTool(restore);
  EXPECT_EQ(kept.status, 1);
  EXPECT_EQ(kept.out, "");
  // The name is compared without regard to case, so the clash is reported even where the file
  // system would keep both files.
  EXPECT_EQ(kept.err, "tripfield-encode: " + (folder.Path() / "MENU1.WAV").string() +
                          " not written: " + (folder.Path() / "menu1.wav").string() +
                          " is already there (--force writes it)\n");
  EXPECT_EQ(folder.Snapshot(), before);

  ToolRun forced = RunTool(restore + " --force");
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, (folder.Path() / "MENU1.WAV").string() + " <- 1001.VXA\n");
  EXPECT_EQ(forced.err, "");
  // The forced restore writes the bytes as they were when encoded, not the text put there since.
  EXPECT_EQ(folder.Read("MENU1.WAV"), menu);
}

TEST(EncodeTool, FailsOnAFolderItCannotReadOrADamagedIndex) {
  TestFolder folder;
  ToolRun missing = RunTool(ShellQuoted((folder.Path() / "missing").string()));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read folder"), std::string::npos) << missing.err;
  // A failed run must not create the folder it was asked to read.
  EXPECT_FALSE(folder.Exists("missing"));

  folder.Write("a.wav", WaveBytes(100, 1));
  ASSERT_EQ(RunTool(ShellQuoted(folder.Path().string())).status, 0);
  // The index holds one record and the end record, 112 bytes in all; the first 56 keep the record
  // and lose the end.
  folder.Write("SF.dm", folder.Read("SF.dm").substr(0, 56));
  ToolRun restore = RunTool("--restore " + ShellQuoted(folder.Path().string()) + " --out " +
                            ShellQuoted((folder.Path() / "out").string()));
  EXPECT_EQ(restore.status, 1);
  EXPECT_NE(restore.err.find("no end record"), std::string::npos) << restore.err;
  EXPECT_EQ(restore.out, "");
  // The damage is found before the output folder is made, so nothing is left half restored.
  EXPECT_FALSE(folder.Exists("out"));
}

}  // namespace
}  // namespace tripfield
