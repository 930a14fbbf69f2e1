#include "game/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tripfield {
namespace {

TEST(GameCommandLine, ReadsEveryOptionInBothForms) {
  const struct {
    std::vector<std::string_view> args;
    SpeechSource speech;
    bool help;
    bool version;
  } cases[] = {
      {{}, SpeechSource::Recordings, false, false},
      {{"--speech", "dispatcher"}, SpeechSource::Dispatcher, false, false},
      {{"--speech=dispatcher"}, SpeechSource::Dispatcher, false, false},
      {{"--speech=dispatcher", "--speech", "recordings"}, SpeechSource::Recordings, false, false},
      {{"-h"}, SpeechSource::Recordings, true, false},
      {{"--help"}, SpeechSource::Recordings, true, false},
      {{"--version"}, SpeechSource::Recordings, false, true},
  };
  for (const auto& c : cases) {
    const ParsedGameOptions parsed = ParseGameOptions(c.args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->speech, c.speech);
    EXPECT_EQ(parsed.options->help, c.help);
    EXPECT_EQ(parsed.options->version, c.version);
  }
}

TEST(GameCommandLine, RefusesWhatItDoesNotKnow) {
  const struct {
    std::vector<std::string_view> args;
    std::string error;
  } cases[] = {
      {{"--speech"}, "--speech takes recordings or dispatcher"},
      {{"--speech="}, "--speech takes recordings or dispatcher"},
      {{"--speech", "espeak"}, "--speech takes recordings or dispatcher"},
      {{"--speech", "Dispatcher"}, "--speech takes recordings or dispatcher"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--version=2"}, "--version takes no value"},
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"-v"}, "unknown option -v"},
      {{"savegame.dat"}, "unexpected argument savegame.dat"},
  };
  for (const auto& c : cases) {
    const ParsedGameOptions parsed = ParseGameOptions(c.args);
    EXPECT_FALSE(parsed.options) << c.error;
    EXPECT_EQ(parsed.error, c.error);
  }
}

}  // namespace
}  // namespace tripfield
