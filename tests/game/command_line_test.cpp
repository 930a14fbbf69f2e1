/*
 * Checks how the arguments become options and how the voice is then chosen from three sources.
 * Each test walks a table: the arguments are parsed into a Result, which holds either the options
 * or the reason for a refusal, and the row's expectations are compared with it. The middle test
 * passes the parsed options on to ChosenSpeech, together with the launcher's variable and the
 * voice from the settings file.
 */
#include "game/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tripfield {
namespace {

// An option with a value takes it from the next argument or after an equals sign. When it is given
// twice the last one counts, in whichever form: --audio=x followed by --audio y leaves y.
TEST(GameCommandLine, ReadsEveryOptionInBothForms) {
  const struct {
    std::vector<std::string_view> args;
    // Empty when the option was not given, which is not the same as asking for recordings:
    // ChosenSpeech needs the difference to let the other sources speak.
    std::optional<SpeechSource> speech;
    bool help;
    bool version;
    // The defaults let a row stop at its last unusual value; a row for a later field has to spell
    // out the ones before it.
    std::optional<std::string> audio = std::nullopt;
    bool noGuess = false;
    bool noSettings = false;
  } cases[] = {
      {{}, std::nullopt, false, false},
      {{"--speech", "dispatcher"}, SpeechSource::Dispatcher, false, false},
      {{"--speech=dispatcher"}, SpeechSource::Dispatcher, false, false},
      {{"--speech=dispatcher", "--speech", "recordings"}, SpeechSource::Recordings, false, false},
      {{"-h"}, std::nullopt, true, false},
      {{"--help"}, std::nullopt, true, false},
      {{"--version"}, std::nullopt, false, true},
      {{"--audio", "openal"}, std::nullopt, false, false, "openal"},
      {{"--audio=x", "--audio", "y"}, std::nullopt, false, false, "y"},
      {{"--no-guess"}, std::nullopt, false, false, std::nullopt, true},
      {{"--no-settings"}, std::nullopt, false, false, std::nullopt, false, true},
  };
  for (const auto& c : cases) {
    const Result<GameOptions> parsed = ParseGameOptions(c.args);
    // The options are read through the arrow below, so a refusal must end the test here and show
    // its reason.
    ASSERT_TRUE(parsed) << parsed.reason();
    EXPECT_EQ(parsed->speech, c.speech);
    EXPECT_EQ(parsed->help, c.help);
    EXPECT_EQ(parsed->version, c.version);
    EXPECT_EQ(parsed->audio, c.audio);
    EXPECT_EQ(parsed->noGuess, c.noGuess);
    EXPECT_EQ(parsed->noSettings, c.noSettings);
  }
}

// The order is command line, then variable, then settings file. An unset or empty variable leaves
// the choice to the file, and a name in the wrong case does not select the dispatcher. A plain
// "recordings" does count, and overrides a file that says dispatcher.
TEST(GameCommandLine, TheCommandLineWinsOverTheLaunchersVariable) {
  const struct {
    std::vector<std::string_view> args;
    const char* variable;
    SpeechSource chosen;
    SpeechSource kept = SpeechSource::Recordings;  // the settings file's
  } cases[] = {
      {{}, nullptr, SpeechSource::Recordings},
      {{}, "dispatcher", SpeechSource::Dispatcher},
      {{}, "Dispatcher", SpeechSource::Recordings},
      {{}, "", SpeechSource::Recordings},
      {{"--speech", "recordings"}, "dispatcher", SpeechSource::Recordings},
      {{"--speech=dispatcher"}, nullptr, SpeechSource::Dispatcher},
      // The settings file's voice comes last.
      {{}, nullptr, SpeechSource::Dispatcher, SpeechSource::Dispatcher},
      {{}, "", SpeechSource::Dispatcher, SpeechSource::Dispatcher},
      {{}, "recordings", SpeechSource::Recordings, SpeechSource::Dispatcher},
      {{"--speech", "recordings"}, nullptr, SpeechSource::Recordings, SpeechSource::Dispatcher},
  };
  for (const auto& c : cases) {
    const Result<GameOptions> parsed = ParseGameOptions(c.args);
    ASSERT_TRUE(parsed) << parsed.reason();
    EXPECT_EQ(ChosenSpeech(*parsed, c.variable, c.kept), c.chosen)
        << (c.variable ? c.variable : "unset");
  }
}

// The wording is compared in full, so a change to a message has to be made here too. A missing, an
// empty and an unknown value give the same message, and an option without a value refuses one even
// if it looks harmless. The short form -h has no counterpart for the version.
TEST(GameCommandLine, RefusesWhatItDoesNotKnow) {
  const struct {
    std::vector<std::string_view> args;
    std::string error;
  } cases[] = {
      {{"--speech"}, "--speech takes recordings or dispatcher"},
      {{"--speech="}, "--speech takes recordings or dispatcher"},
      {{"--speech", "espeak"}, "--speech takes recordings or dispatcher"},
      {{"--speech", "Dispatcher"}, "--speech takes recordings or dispatcher"},
      {{"--audio"}, "--audio takes the name of a sound device"},
      {{"--audio="}, "--audio takes the name of a sound device"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--version=2"}, "--version takes no value"},
      {{"--no-guess=yes"}, "--no-guess takes no value"},
      {{"--no-settings=1"}, "--no-settings takes no value"},
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"-v"}, "unknown option -v"},
      {{"savegame.dat"}, "unexpected argument savegame.dat"},
  };
  for (const auto& c : cases) {
    const Result<GameOptions> parsed = ParseGameOptions(c.args);
    // The reason exists only for a refusal, so an accepted row ends the test before it is read.
    ASSERT_FALSE(parsed) << c.error;
    EXPECT_EQ(parsed.reason(), c.error);
  }
}

}  // namespace
}  // namespace tripfield
