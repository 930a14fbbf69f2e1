// The built game with --speech dispatcher and the player's Orca settings: the voice the daemon's
// module is given for the game's first word.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/speechd/speechd_daemon.h"
#include "tests/support/text_file.h"

namespace tripfield::testing {
namespace {

namespace fs = std::filesystem;

TEST(OrcaVoiceProgram, TheDaemonSpeaksInTheVoiceOfOrcasSettings) {
  TempFolder folder;
  PrivateDisplay display((folder.Path() / "xvfb.log").string());
  ASSERT_FALSE(display.Name().empty());
  SpeechdDaemon daemon;
  ASSERT_TRUE(daemon.Ok()) << daemon.Errors();

  // Settings as Orca's preferences save them: the choices go to the profile, general keeps
  // Orca's defaults. The module's list has the voices "en" and "recorder-female" and the
  // language "en"; a language it does not list reaches it as the daemon keeps it (in lower
  // case), with no voice of the list.
  const std::string defaults =
      R"("general": {"voices": {"default": {"established": false}},
          "startingProfile": ["Default", "default"]})";
  const struct {
    const char* name;
    const char* settings;  // empty: no settings file
    SpeechdDaemon::Voice received;
  } cases[] = {
      {"no Orca settings: the daemon's defaults", "", {0, 0, 0, "en", "en"}},
      {"Orca's first start: its defaults",
       R"("profiles": {"default": {"profile": ["Default", "default"]}})",
       {2, 10, 100, "en", "en"}},
      {"rate 70, average-pitch 6.5, gain 8, a named voice",
       R"("profiles": {"default": {"voices": {"default": {"established": true, "rate": 70,
           "average-pitch": 6.5, "gain": 8.0, "family": {"name": "recorder-female",
           "lang": "en", "dialect": "", "gender": null, "variant": null}}}}})",
       {42, 40, 85, "recorder-female", "en"}},
      {"rate 20, average-pitch 2, gain 4.5, German, the module chosen",
       R"("profiles": {"default": {"voices": {"default": {"rate": 20, "average-pitch": 2,
           "gain": 4.5, "family": {"name": "recorder default voice", "lang": "de",
           "dialect": "DE"}}}, "speechServerInfo": ["recorder", "recorder"]}})",
       {-58, -50, 32, "no_voice", "de-de"}},
  };
  std::size_t begun = 0;
  for (const auto& c : cases) {
    const fs::path data = folder.Path() / ("data" + std::to_string(begun));
    fs::create_directories(data / "orca");
    if (c.settings[0] != '\0')
      std::ofstream(data / "orca" / "user-settings.conf")
          << "{" << defaults << ", " << c.settings << "}";
    const fs::path err = folder.Path() / ("game" + std::to_string(begun) + ".err");
    ChildProcess game(
        {TRIPFIELD_GAME_EXE, "--speech", "dispatcher"},
        WithOwnUserFolders(
            {{"DISPLAY", display.Name()},
             {"ALSOFT_DRIVERS", "null"},
             {"ALSOFT_CONF", ""},
             {"SPEECHD_ADDRESS", daemon.Address()},
             {"XDG_DATA_HOME", data.string()},
             {"HOME", folder.Path().string()},
             {"LANG", "en_US.UTF-8"},
             {"LC_ALL", ""},
             {"LC_CTYPE", ""},
             {"LANGUAGE", ""},
             {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" TRIPFIELD_LSAN_SUPPRESSIONS}},
            folder.Path()),
        err.string());
    // The title is the game's first word, after two seconds of music.
    ASSERT_TRUE(daemon.WaitForSpoken(begun + 1, 20)) << c.name << ": " << ReadText(err);
    game.Terminate();
    const auto voices = daemon.SpokenVoices();
    ASSERT_GT(voices.size(), begun) << c.name;
    const SpeechdDaemon::Voice& got = voices[begun];
    EXPECT_EQ(got, c.received) << c.name << ": rate " << got.rate << ", pitch " << got.pitch
                               << ", volume " << got.volume << ", voice " << got.voice
                               << ", language " << got.language;
    EXPECT_EQ(ReadText(err), "") << c.name;
    std::printf("%-62s -> rate %4d  pitch %4d  volume %4d  voice %-16s language %s\n", c.name,
                got.rate, got.pitch, got.volume, got.voice.c_str(), got.language.c_str());
    begun = daemon.Spoken().size();
  }
}

}  // namespace
}  // namespace tripfield::testing
