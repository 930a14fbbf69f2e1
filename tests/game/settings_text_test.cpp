/*
 * Checks the settings text on its own, with no game and no file on disk. FormatSettings turns a
 * PlayerSettings into text, and ParseSettings turns text back into a Result that holds either the
 * settings or a reason for refusal. The tests go from a round trip, through looser spellings that
 * are accepted, to input that is refused with its exact message. Each parse is asserted before its
 * value or reason is used.
 */
#include "game/settings_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tripfield {
namespace {

// A field dropped in writing or reading would come back as its default and fail the round trip's
// comparison.
PlayerSettings Chosen() {
  return {.WordMode = true,
          .Music = false,
          .SpatialSound = true,
          .Rate = SpeechRate::Fastest,
          .MusicStep = MusicSilentStep,
          .SoundStep = SoundQuietestStep,
          .NoGuessBoards = true,
          .Clearing = QuickClearing::CountOnly,
          .Speech = SpeechSource::Dispatcher};
}

TEST(SettingsText, WhatIsWrittenReadsBackAndTheDefaultsAreTheUsualGame) {
  for (const PlayerSettings& settings :
       {PlayerSettings{}, Chosen(), PlayerSettings{.MusicStep = MusicLoudestStep},
        PlayerSettings{.MusicStep = MusicQuietestStep, .Clearing = QuickClearing::Quarter}}) {
    const std::string text = FormatSettings(settings);
    const Result<PlayerSettings> parsed = ParseSettings(text);
    ASSERT_TRUE(parsed) << parsed.reason() << "\n" << text;
    EXPECT_EQ(*parsed, settings) << text;
  }
  const std::string text = FormatSettings(Chosen());
  EXPECT_TRUE(text.starts_with("# ")) << text;
  // The leading newline ties the name to the start of a line, so a match inside a longer name or a
  // comment does not count.
  EXPECT_NE(text.find("\nmusic_volume = silent\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nsound_volume = -24\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nno_guess = on\n"), std::string::npos) << text;
  // Settings the text does not name keep their defaults, so empty text is valid.
  EXPECT_EQ(*ParseSettings(""), PlayerSettings{});
}

TEST(SettingsText, AFileEditedByHandIsRead) {
  const struct {
    const char* text;
    // Volumes are written in decibels but held in steps of 3, so +6 is step 2 and -3 is step -1.
    PlayerSettings settings;
  } cases[] = {
      {"music_volume = +6\n", {.MusicStep = 2}},
      {"\tmusic_volume=-3   \r\n# a note\n\n  style = words", {.WordMode = true, .MusicStep = -1}},
      {"speed = fast\nquick_clearing = quarter\n",
       {.Rate = SpeechRate::Fast, .Clearing = QuickClearing::Quarter}},
      {"sound_volume = 0\nspeech = dispatcher\n", {.Speech = SpeechSource::Dispatcher}},
  };
  for (const auto& c : cases) {
    const Result<PlayerSettings> parsed = ParseSettings(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.reason();
    EXPECT_EQ(*parsed, c.settings) << c.text;
  }
}

TEST(SettingsText, AnythingElseRefusesTheWholeFileInOnePrintableLine) {
  const struct {
    // A std::string, not a char pointer, because one case holds a zero byte; its explicit length
    // of 15 keeps the bytes after it.
    std::string text;
    const char* reason;
  } cases[] = {
      {"style = words\nvolume = 3\n", "line 2: no setting is called \"volume\""},
      {"music = on\nmusic = off\n", "line 2: \"music\" is given twice"},
      {"music = yes\n", "line 1: \"music\" cannot be \"yes\""},
      {"music_volume = 9\n", "line 1: \"music_volume\" cannot be \"9\""},
      {"music_volume = -27\n", "line 1: \"music_volume\" cannot be \"-27\""},
      {"music_volume = 2\n", "line 1: \"music_volume\" cannot be \"2\""},
      {"music_volume = 3dB\n", "line 1: \"music_volume\" cannot be \"3dB\""},
      {"music_volume = 99999999999999999999\n",
       "line 1: \"music_volume\" cannot be \"99999999999999999999\""},
      {"sound_volume = 3\n", "line 1: \"sound_volume\" cannot be \"3\""},
      {"sound_volume = silent\n", "line 1: \"sound_volume\" cannot be \"silent\""},
      {"speed = Fast\n", "line 1: \"speed\" cannot be \"Fast\""},
      {"style\n", "line 1: no \"name = value\""},
      {std::string("style = wo\0rds\n", 15), "line 1: \"style\" cannot be \"wo?rds\""},
      {"\x1b[2J = on\n", "line 1: no setting is called \"?[2J\""},
      {std::string(40, 'x') + " = 1\n",
       "line 1: no setting is called \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
      {std::string(SettingsMaxBytes + 1, '#'), "longer than any settings file"},
  };
  for (const auto& c : cases) {
    const Result<PlayerSettings> parsed = ParseSettings(c.text);
    ASSERT_FALSE(parsed) << c.text;
    // The whole message is compared, which pins the line number, the "?" put for unprintable bytes
    // and the "..." that ends a shortened name.
    EXPECT_EQ(parsed.reason(), c.reason);
  }
}

}  // namespace
}  // namespace tripfield
