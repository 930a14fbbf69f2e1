// The tripfield-encode program itself, run as a user would run it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "test_folder.h"

namespace tripfield {
namespace {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ToolRun RunTool(const std::string& arguments) {
  TestFolder errors;
  std::string command = Quoted(TRIPFIELD_ENCODE_TOOL) + " " + arguments + " 2>" +
                        Quoted((errors.Path() / "err").string());
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    run.out.append(buffer, count);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = errors.Read("err");
  return run;
}

TEST(EncodeTool, ExplainsItsUsage) {
  ToolRun help = RunTool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: tripfield-encode [FOLDER]"), std::string::npos);
  EXPECT_NE(help.out.find("--restore [FOLDER] [--out DIR]"), std::string::npos);
  for (const char* wrong : {"--frobnicate", "a b", "--out x", "--restore --out"}) {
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
  const std::string path = Quoted(folder.Path().string());

  ToolRun encode = RunTool(path);
  EXPECT_EQ(encode.status, 0) << encode.err;
  EXPECT_EQ(encode.out,
            "1001.VXA <- wbye.wav as \"WBYE        \"\n"
            "SF.dm <- 1 record and the end record\n");
  EXPECT_EQ(encode.err, "");

  ToolRun restore = RunTool("--restore " + path);
  EXPECT_EQ(restore.status, 0) << restore.err;
  EXPECT_EQ(restore.out, (folder.Path() / "restored" / "WBYE.WAV").string() + " <- 1001.VXA\n");
  EXPECT_EQ(folder.Read("restored/WBYE.WAV"), source);
}

TEST(EncodeTool, ReportsLongNamesAndShortSources) {
  TestFolder folder;
  folder.Write("wtimetocomplete.wav", "RIFF");
  ToolRun run = RunTool(Quoted(folder.Path().string()));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Error! Filename too long, must be 12 characters or less. File: "
                         "WTIMETOCOMPLETE"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("header of 4 bytes"), std::string::npos) << run.err;
}

TEST(EncodeTool, FailsOnAFolderItCannotReadOrADamagedIndex) {
  TestFolder folder;
  ToolRun missing = RunTool(Quoted((folder.Path() / "missing").string()));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read folder"), std::string::npos) << missing.err;
  EXPECT_FALSE(folder.Exists("missing"));

  folder.Write("a.wav", WaveBytes(100, 1));
  ASSERT_EQ(RunTool(Quoted(folder.Path().string())).status, 0);
  folder.Write("SF.dm", folder.Read("SF.dm").substr(0, 56));
  ToolRun restore = RunTool("--restore " + Quoted(folder.Path().string()) + " --out " +
                            Quoted((folder.Path() / "out").string()));
  EXPECT_EQ(restore.status, 1);
  EXPECT_NE(restore.err.find("no end record"), std::string::npos) << restore.err;
  EXPECT_EQ(restore.out, "");
  EXPECT_FALSE(folder.Exists("out"));
}

}  // namespace
}  // namespace tripfield
