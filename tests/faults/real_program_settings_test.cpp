// The built game with a settings file of $XDG_CONFIG_HOME: a damaged one is said on stderr and
// replaced at the first change; --no-settings neither reads nor writes it.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/settings_text.h"
#include "speech/sound_files.h"
#include "tests/faults/real_program.h"
#include "tests/support/text_file.h"

namespace tripfield::testing {
namespace {

namespace fs = std::filesystem;

TEST(RealProgramSettings, ADamagedFileIsSaidAndReplacedAtAChangeUnlessTheRunIgnoresIt) {
  VirtualDisplay display;
  ASSERT_TRUE(display.Ok()) << "no virtual display (Xvfb) could be started";
  const std::string damaged = "music_volume = 12\n";
  for (const bool ignored : {false, true}) {
    RealProgram game(display, false);
    // menu1.wav is left out: its box says when the menu listens.
    for (std::string_view file : PackSoundFiles) {
      if (file != MenuItemSounds[0])
        WriteTone(game.Folder() / std::string(file), {.seconds = 0.05});
    }
    const fs::path config = game.Folder() / "player-config";
    const fs::path file = config / "orlo-tripfield" / "settings.conf";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << damaged;
    RealProgram::Options options{
        .environment = {"ALSOFT_DRIVERS=null", "XDG_CONFIG_HOME=" + config.string()}};
    if (ignored) options.arguments = {"--no-settings"};
    game.Start(options);
    ASSERT_TRUE(game.WaitForOutput("Error opening file MENU1.WAV", 30)) << game.Output();
    ASSERT_TRUE(game.Keys({"F9", "Down"})) << game.Output();
    EXPECT_TRUE(game.CloseWindow());
    const std::optional<int> status = game.WaitForExit(10);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << game.Output();
    const bool said = game.Output().find("playing with the usual settings") != std::string::npos;
    EXPECT_EQ(said, !ignored) << game.Output();
    EXPECT_EQ(ReadText(file), ignored ? damaged : FormatSettings({.MusicStep = 1}))
        << (ignored ? "--no-settings" : "");
  }
}

}  // namespace
}  // namespace tripfield::testing
