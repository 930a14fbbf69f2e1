// Orca's settings file in, the voice the game asks speech-dispatcher for out. The expected
// values are what Orca's own conversion sends for the same settings.

#include "sound/speechd/orca_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/wave_writer.h"

namespace tripfield {
namespace {

// A settings file as Orca writes it, with the given general settings and profiles.
std::string SettingsFile(const std::string& general,
                         const std::string& profiles = R"({"default": {}})") {
  return R"({"general": )" + general + R"(, "profiles": )" + profiles +
         R"(, "pronunciations": {}, "keybindings": {}})";
}

// What Orca writes on its first start: the default voice holds no value of its own.
const std::string FirstStart = SettingsFile(
    R"({"voices": {"default": {"established": false}, "uppercase": {"average-pitch": 7.0}},
        "speechServerInfo": null, "startingProfile": ["Default", "default"]})",
    R"({"default": {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}})");

// Fills the settings in the order rate, pitch, volume, voice, language, module; nullopt means that
// the daemon is not asked for that one.
VoiceSettings Voice(int rate, int pitch, int volume, std::optional<std::string> voice,
                    std::optional<std::string> language,
                    std::optional<std::string> module = std::nullopt) {
  return VoiceSettings{
      rate, pitch, volume, std::move(voice), std::move(language), std::move(module)};
}

// The rows fit rate times 2 less 98, pitch times 20 less 90 and gain times 15 less 35, each cut
// towards zero and held to at most 100. So rate 70 gives 42, pitch 6.5 gives 40 and gain 8 gives
// 85; rate 33.3 gives -31.4 and thus -31, gain 4.5 gives 32.5 and thus 32. Without values of its
// own the voice comes out as 2, 10 and 100.
TEST(OrcaSettings, OrcasVoiceInSpeechDispatchersScales) {
  const struct {
    const char* name;
    std::string text;
    // Counts only where the voice's family names no language: the second row has a German locale
    // and still expects en-us. The encoding and anything after an @ are dropped, and the
    // underscore becomes a hyphen.
    const char* locale;
    // Language and dialect are joined as they are written, so "de" and "DE" give de-DE but "en"
    // and "us" give en-us; "fr" without a dialect stays alone. The module is the second entry of
    // speechServerInfo.
    VoiceSettings expected;
  } cases[] = {
      {"Orca's defaults, the language from the locale", FirstStart, "en_US.UTF-8",
       Voice(2, 10, 100, std::nullopt, "en-US")},
      {"general settings only, every value set",
       R"({"general": {"voices": {"default": {"established": true, "rate": 70,
           "average-pitch": 6.5, "gain": 8.0, "family": {"name": "english-us", "lang": "en",
           "dialect": "us", "gender": null, "variant": null}}},
           "speechServerInfo": ["eSpeak NG", "espeak-ng"]}})",
       "de_DE.UTF-8", Voice(42, 40, 85, "english-us", "en-us", "espeak-ng")},
      {"the starting profile's voices replace general's whole; another profile counts not",
       SettingsFile(
           R"({"voices": {"default": {"rate": 70, "gain": 8}},
               "startingProfile": ["Slow", "slow"], "activeProfile": ["Default", "default"]})",
           R"({"default": {"voices": {"default": {"rate": 99}}},
               "slow": {"voices": {"default": {"rate": 20, "average-pitch": 2, "gain": 4.5,
                 "family": {"name": "recorder default voice", "lang": "de", "dialect": "DE"}}},
                 "speechServerInfo": ["recorder", "recorder"]}})"),
       "en_US.UTF-8", Voice(-58, -50, 32, std::nullopt, "de-DE", "recorder")},
      {"a profile without voices keeps general's; the server's default voice names none",
       SettingsFile(R"({"voices": {"default": {"rate": 33.3,
                       "family": {"name": "espeak-ng default voice"}}}})",
                    R"({"default": {"speechServerInfo": ["eSpeak NG", "espeak-ng"]}})"),
       "de_AT.UTF-8@euro", Voice(-31, 10, 100, std::nullopt, "de-AT", "espeak-ng")},
      {"out of Orca's ranges, clamped; a value that is no number (Orca would stop on it) is the "
       "default",
       SettingsFile(R"({"voices": {"default": {"rate": 150, "average-pitch": -1,
                       "gain": "loud", "family": {"lang": "fr"}}}})"),
       "C", Voice(100, -90, 100, std::nullopt, "fr")},
      {"the lowest Orca offers", SettingsFile(R"({"voices": {"default": {"rate": 0,
                                   "average-pitch": 0, "gain": 0}}})"),
       "POSIX", Voice(-98, -90, -35, std::nullopt, std::nullopt)},
  };
  for (const auto& c : cases) {
    const std::optional<VoiceSettings> got = OrcaVoiceSettings(c.text, c.locale);
    // Must stop the test here, as the lines below read through the optional.
    ASSERT_TRUE(got.has_value()) << c.name;
    // Compared field by field, so that a failure tells which setting differs.
    EXPECT_EQ(got->rate, c.expected.rate) << c.name;
    EXPECT_EQ(got->pitch, c.expected.pitch) << c.name;
    EXPECT_EQ(got->volume, c.expected.volume) << c.name;
    EXPECT_EQ(got->synthesisVoice, c.expected.synthesisVoice) << c.name;
    EXPECT_EQ(got->language, c.expected.language) << c.name;
    EXPECT_EQ(got->outputModule, c.expected.outputModule) << c.name;
  }
}

TEST(OrcaSettings, TheLanguageOfTheLocaleAsPythonReadsIt) {
  const struct {
    const char* locale;
    // FirstStart names no language, so the locale alone decides. C.UTF-8 counts as American
    // English, while plain C and an empty locale give no language.
    std::optional<std::string> language;
  } cases[] = {
      {"pt_BR.UTF-8", "pt-BR"}, {"de_CH", "de-CH"}, {"C.UTF-8", "en-US"},
      {"C", std::nullopt},      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OrcaVoiceSettings(FirstStart, c.locale)->language, c.language) << c.locale;
}

TEST(OrcaSettings, TextThatIsNotOrcasSettingsGivesNothing) {
  // Nothing at all, broken JSON, JSON whose top is a list, "general" as a list, and profiles
  // without "general": each gives no settings rather than the default ones.
  for (const char* text :
       {"", "{", "not json", "[1, 2]", R"({"general": []})", R"({"profiles": {"default": {}}})"})
    EXPECT_FALSE(OrcaVoiceSettings(text, "en_US.UTF-8").has_value()) << text;
}

TEST(OrcaSettings, AFileThatCannotBeUsedSaysWhy) {
  testing::TempFolder folder;
  const std::filesystem::path good = folder.Path() / "good.conf";
  const std::filesystem::path damaged = folder.Path() / "damaged.conf";
  const std::filesystem::path fifo = folder.Path() / "fifo.conf";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is read.
  std::ofstream(good) << FirstStart;
  // Half of the text ends in the middle of the JSON, like a file whose writing was broken off.
  std::ofstream(damaged) << FirstStart.substr(0, FirstStart.size() / 2);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::filesystem::path file;
    // Whether a reason must be given. A missing file and an empty path are no problem, since a
    // player need not have Orca; a file that is there but cannot be read as settings is one.
    bool problem;
    VoiceSettings expected;
  } cases[] = {
      {good, false, Voice(2, 10, 100, std::nullopt, "en-US")},
      {folder.Path() / "missing.conf", false, {}},
      {{}, false, {}},
      {damaged, true, {}},
      {fifo, true, {}},  // a FIFO no one writes: opening it must not wait for a writer
      {folder.Path(), true, {}},
  };
  for (const auto& c : cases) {
    const Result<VoiceSettings> read = ReadOrcaVoiceSettings(c.file, "en_US.UTF-8");
    EXPECT_EQ(!read, c.problem) << c.file;
    // For the rows with a problem the empty settings come from value_or; for the missing file and
    // the empty path they are the result itself.
    EXPECT_EQ(read.value_or(VoiceSettings{}), c.expected) << c.file;
  }
}

}  // namespace
}  // namespace tripfield
