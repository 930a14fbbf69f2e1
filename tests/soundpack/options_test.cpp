/*
 * Checks the generator's command line without making a sound: ParseOptions turns the words into
 * Options or a reason for refusing them, and ChooseVoice settles the engine and voice from the
 * parsed speech settings. The refusals are compared as whole messages, so a change of wording
 * shows up here.
 */
#include "tools/soundpack/options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tripfield {
namespace {

TEST(SoundPackOptionsTest, ReadsEveryOptionInBothForms) {
  // A value may follow its option as the next word or be joined to it by an equals sign. --only
  // may be repeated, and its names add up in the order given.
  const std::vector<std::string_view> args = {
      "-o",  "out",        "--table=de.txt", "--voice",  "de+f3",         "-r",
      "200", "--pitch=70", "--only",         "wyes.wav", "--only=wno.wav"};
  Result<Options> parsed = ParseOptions(args);
  ASSERT_TRUE(parsed) << parsed.reason();
  const Options& o = *parsed;
  EXPECT_EQ(o.folder, "out");
  EXPECT_EQ(o.tablePath, "de.txt");
  EXPECT_EQ(o.speech.voice, "de+f3");
  EXPECT_EQ(o.speech.rate, 200);
  EXPECT_EQ(o.speech.pitch, 70);
  EXPECT_EQ(o.only, (std::vector<std::string>{"wyes.wav", "wno.wav"}));
  EXPECT_FALSE(o.help);
}

TEST(SoundPackOptionsTest, DefaultsMakeTheEnglishPack) {
  const std::vector<std::string_view> args = {"--output", "out"};
  Result<Options> parsed = ParseOptions(args);
  ASSERT_TRUE(parsed) << parsed.reason();
  // With neither an engine nor a voice given, the choice falls to flite and its voice rms.
  Result<VoiceChoice> choice = ChooseVoice(parsed->speech);
  ASSERT_TRUE(choice) << choice.reason();
  EXPECT_EQ(choice->engine, SpeechEngine::Flite);
  EXPECT_EQ(choice->voice, "rms");
  EXPECT_TRUE(parsed->tablePath.empty());
  EXPECT_TRUE(parsed->only.empty());
}

TEST(SoundPackOptionsTest, EngineAndVoiceChoices) {
  struct Case {
    std::vector<std::string_view> args;
    SpeechEngine engine;
    std::string voice;
  };
  // The name of a flite voice picks flite and a name flite lacks picks espeak, unless --engine
  // decides. An engine alone brings its own default voice, and espeak-ng is another spelling of
  // espeak.
  const std::vector<Case> cases = {
      {{}, SpeechEngine::Flite, "rms"},
      {{"--voice", "slt"}, SpeechEngine::Flite, "slt"},
      {{"--engine", "flite", "--voice=kal16"}, SpeechEngine::Flite, "kal16"},
      {{"-e", "flite", "--rate", "200"}, SpeechEngine::Flite, "rms"},
      {{"--voice", "de"}, SpeechEngine::Espeak, "de"},
      {{"--voice", "en-us", "--pitch", "70"}, SpeechEngine::Espeak, "en-us"},
      {{"--engine", "espeak"}, SpeechEngine::Espeak, "en-us"},
      {{"--engine=espeak-ng", "--voice", "fr"}, SpeechEngine::Espeak, "fr"},
      // espeak-ng itself refuses a voice it lacks, when the pack is made.
      {{"--engine", "espeak", "--voice", "slt"}, SpeechEngine::Espeak, "slt"},
  };
  for (const Case& c : cases) {
    // The folder is added to every case, as parsing would otherwise refuse the line for lack of
    // one.
    std::vector<std::string_view> args = {"-o", "out"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result<Options> parsed = ParseOptions(args);
    ASSERT_TRUE(parsed) << parsed.reason();
    Result<VoiceChoice> choice = ChooseVoice(parsed->speech);
    ASSERT_TRUE(choice) << c.voice << ": " << choice.reason();
    EXPECT_EQ(choice->engine, c.engine) << c.voice;
    EXPECT_EQ(choice->voice, c.voice);
  }
}

TEST(SoundPackOptionsTest, HelpAndPrintTableNeedNoFolder) {
  // These options ask for text rather than recordings, so the folder that an empty command line is
  // refused for is not asked of them.
  for (std::string_view flag : {"-h", "--help", "--print-table"}) {
    const std::vector<std::string_view> args = {flag};
    EXPECT_TRUE(ParseOptions(args)) << flag;
  }
  EXPECT_FALSE(HelpText().empty());
}

TEST(SoundPackOptionsTest, RefusesBadCommandLines) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  // 79, 451 and 101 lie one step outside their ranges, and 5x shows that a number must use up the
  // whole value. Messages name the option as it was typed, -o or --output.
  const std::vector<Case> cases = {
      {{}, "no output folder: give --output FOLDER"},
      {{"-o"}, "-o needs a value"},
      {{"--output="}, "--output needs a value"},
      {{"-o", "out", "--speed", "3"}, "unknown option --speed"},
      {{"-o", "out", "-r", "79"}, "the rate must be 80 to 450 words a minute"},
      {{"-o", "out", "--rate=451"}, "the rate must be 80 to 450 words a minute"},
      {{"-o", "out", "-r", "fast"}, "the rate must be 80 to 450 words a minute"},
      {{"-o", "out", "-p", "101"}, "the pitch must be 0 to 100"},
      {{"-o", "out", "-p", "5x"}, "the pitch must be 0 to 100"},
      {{"--help=yes"}, "--help takes no value"},
      {{"-o", "out", "--engine", "festival"}, "the engine must be flite or espeak"},
      {{"-o", "out", "--engine", "flite", "--voice", "de"},
       "flite has no voice \"de\" (--help lists them)"},
      {{"-o", "out", "--voice", "slt", "--pitch", "60"},
       "flite's voices keep their own pitch: --pitch needs --engine espeak"},
  };
  for (const Case& c : cases) {
    Result<Options> parsed = ParseOptions(c.args);
    ASSERT_FALSE(parsed) << c.error;
    EXPECT_EQ(parsed.reason(), c.error);
  }
}

}  // namespace
}  // namespace tripfield
