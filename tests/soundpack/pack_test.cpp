// The pack as the build makes it: the generator program is run into a fresh folder and the files
// it writes are read back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/pack_texts.h"
#include "platform/file_replace.h"
#include "speech/sound_files.h"
#include "speech/speech_rate.h"
#include "tests/soundpack/sound_measure.h"
#include "tests/support/shell_run.h"
#include "tests/support/wave_writer.h"
#include "tools/soundpack/effects.h"
#include "tools/soundpack/levels.h"
#include "tools/soundpack/music.h"
#include "tools/soundpack/pack.h"
#include "tools/soundpack/wave_file.h"

namespace tripfield {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using testing::TempFolder;

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

// The arguments go into the shell command as they are, so one string can carry several options; a
// path in them has to pass through Quoted first. Messages on standard error are folded into the
// output, where the tests look for them.
RunResult RunGenerator(const std::string& arguments) {
  const testing::ShellRun run = testing::RunShell(
      testing::ShellQuoted(TRIPFIELD_SOUNDPACK_PROGRAM) + " " + arguments + " 2>&1");
  return {run.status, run.out};
}

std::string Quoted(const fs::path& path) {
  return testing::ShellQuoted(path.string());
}

// The recordings in a folder: every file but the pack's list of texts.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  // The iterator gives entries in no set order, hence the sort below, which lets callers compare
  // against a sorted list. It throws if the folder does not exist. Folders are skipped because a
  // pack keeps its faster speeds in folders of their own.
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() == PackTextsFileName || entry.is_directory()) continue;
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// What the file holds; one that cannot be read fails the test and reads as nothing.
WaveFacts ReadBack(const fs::path& file) {
  Result<WaveFacts> read = ReadWave(file);
  if (!read) {
    // ADD_FAILURE rather than an ASSERT, which cannot be used in a function that returns a value.
    ADD_FAILURE() << read.reason();
    return {};
  }
  return std::move(*read);
}

struct Recording {
  WaveFacts facts;
  std::vector<float> samples;
};

// The whole default pack, as the generator wrote it with no options when this program was
// built: made once for every test process, where a pack each would take a minute under the
// sanitizers.
class SoundPackTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The tests share the map and only read it, so
  // their order does not matter.
  static void SetUpTestSuite() {
    recordings_ = new std::map<std::string, Recording>();
    for (const std::string& name : FilesIn(Folder())) {
      Recording r{ReadBack(Folder() / name), {}};
      r.samples = test::ToFloat(r.facts.samples);
      recordings_->emplace(name, std::move(r));
    }
  }
  static void TearDownTestSuite() {
    delete recordings_;
    recordings_ = nullptr;
  }
  // A loop over an empty map would pass without checking a thing, so an empty folder fails every
  // test up front.
  void SetUp() override { ASSERT_FALSE(recordings_->empty()) << Folder(); }

  static fs::path Folder() { return TRIPFIELD_TEST_PACK; }
  // Takes the exact spelling of the file; a name the pack lacks throws std::out_of_range, which
  // fails the test.
  static const Recording& Get(std::string_view name) { return recordings_->at(std::string(name)); }

  static std::map<std::string, Recording>* recordings_;
};

std::map<std::string, Recording>* SoundPackTest::recordings_ = nullptr;

TEST_F(SoundPackTest, EveryNameTheGameAsksForHasExactlyOneFile) {
  // Exactly one rather than at least one, so two spellings of the same name side by side fail too.
  for (std::string_view wanted : AllSoundFiles) {
    auto matches = std::count_if(recordings_->begin(), recordings_->end(), [wanted](const auto& r) {
      return SameSoundFileName(r.first, wanted);
    });
    EXPECT_EQ(matches, 1) << wanted;
  }
  // Nothing else: no half-written files, no stray spellings.
  EXPECT_EQ(recordings_->size(), PackSoundFiles.size());
  // With the sizes equal and each listed name found once, the folder holds the listed names and
  // nothing more, in their exact spelling.
  for (std::string_view name : PackSoundFiles)
    EXPECT_EQ(recordings_->count(std::string(name)), 1u);
}

TEST_F(SoundPackTest, EveryFileIs22050HzMono16BitPcmWave) {
  for (const auto& [name, r] : *recordings_) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(r.facts.isWav);
    EXPECT_TRUE(r.facts.isPcm16);
    EXPECT_EQ(r.facts.sampleRate, 22050);
    EXPECT_EQ(r.facts.channels, 1);
    EXPECT_GT(r.samples.size(), 22050u / 50) << "shorter than 20 ms";
  }
}

TEST_F(SoundPackTest, EverySoundStartsAtOnce) {
  for (const auto& [name, r] : *recordings_) {
    EXPECT_LT(test::LeadingSilenceMs(r.samples, 22050), 10.0) << name;
  }
}

TEST_F(SoundPackTest, NothingClipsAndAllShareOneLoudness) {
  for (const auto& [name, r] : *recordings_) {
    SCOPED_TRACE(name);
    EXPECT_LE(TruePeakDb(r.samples), PackCeilingDb + 0.05);
    // Speech and effects share one target, but effects may stray ten times as far from it; music
    // is held to a target of its own.
    switch (KindOf(name)) {
      case RecordingKind::Speech:
        EXPECT_NEAR(LoudnessLufs(r.samples), PackLoudnessLufs, 0.2);
        break;
      case RecordingKind::Effect:
        EXPECT_NEAR(LoudnessLufs(r.samples), PackLoudnessLufs, 2.0);
        break;
      case RecordingKind::Music:
        EXPECT_NEAR(LoudnessLufs(r.samples), MusicLoudnessLufs, 0.2);
        break;
    }
  }
}

TEST_F(SoundPackTest, EveryWordStandsWellOverTheMusic) {
  // The game's loudest music is at the title, 10 dB under its file; the speech plays at full
  // volume. Over music any louder than 18 dB under it, words are lost.
  const double music = LoudnessLufs(Get(SongSound).samples) - 10.0;
  // The song plays 10 dB down, so 18 dB between them in play means that each word's file must be
  // at least 8 dB louder than the song's file.
  for (const auto& [name, r] : *recordings_) {
    if (KindOf(name) == RecordingKind::Speech) {
      EXPECT_GE(LoudnessLufs(r.samples) - music, 18.0) << name;
    }
  }
}

// Equality byte for byte means that a recording depends on nothing made before it in the same run,
// and that two runs give the same result.
TEST_F(SoundPackTest, ARecordingMadeAloneIsTheSameFileAsInTheWholePack) {
  TempFolder alone;
  const std::vector<std::string> names = {"wunknown.wav", "17nm.wav", "WBye.wav", "bomb.wav"};
  std::string only;
  for (const std::string& name : names)
    only += " --only " + name;
  RunResult run = RunGenerator("-o " + Quoted(alone.Path()) + only);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto bytes = [](const fs::path& path) {
    // The buffer is sized from the file first; file_size throws when the file is missing, so a
    // recording that was not made cannot compare as equal.
    std::string content(fs::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(content.data(), std::streamsize(content.size()));
    return content;
  };
  for (const std::string& name : names) {
    EXPECT_TRUE(bytes(alone.Path() / name) == bytes(Folder() / name)) << name;
  }
}

TEST_F(SoundPackTest, SpeechIsShortAndTrimmed) {
  for (const auto& [name, r] : *recordings_) {
    if (KindOf(name) != RecordingKind::Speech) continue;
    SCOPED_TRACE(name);
    double seconds = double(r.samples.size()) / 22050;
    EXPECT_GT(seconds, 0.15);
    EXPECT_LT(seconds, 6.0);
    // At most the tail the trim keeps after the last sound.
    EXPECT_LT(seconds - test::ActiveSeconds(r.samples, 22050), 0.15);
    EXPECT_GT(test::EndingBelowPeakDb(r.samples, 22050), 35.0) << "ends abruptly";
  }
}

// The faster speeds hold every spoken recording again, each quicker than at the speed before,
// in the pack's format, with their own list of texts for speech-dispatcher.
TEST_F(SoundPackTest, EachFasterSpeedSpeaksEveryWordAgainQuicker) {
  std::vector<std::string> spoken;
  for (std::string_view name : PackSoundFiles) {
    if (KindOf(name) == RecordingKind::Speech) spoken.emplace_back(name);
  }
  std::sort(spoken.begin(), spoken.end());
  // The speed that the next one is compared with: the pack's own folder for Fast, then the Fast
  // folder for Fastest.
  fs::path slower = Folder();
  for (SpeechRate rate : {SpeechRate::Fast, SpeechRate::Fastest}) {
    const fs::path faster = Folder() / SpeedFolder(rate);
    SCOPED_TRACE(faster.filename());
    // Spoken recordings alone: an effect or the music in this folder would fail the test.
    ASSERT_EQ(FilesIn(faster), spoken);
    const auto texts = ReadWholeFile(faster / PackTextsFileName, 1 << 20);
    ASSERT_TRUE(texts);
    EXPECT_EQ(ParsePackTexts(*texts).size(), spoken.size());
    for (const PackText& entry : ParsePackTexts(*texts)) {
      // The hash ties each text to the bytes of its recording, so a file replaced without its
      // entry, or an entry without its file, is caught.
      EXPECT_EQ(entry.hash, HashRecording(ReadWholeFile(faster / entry.name, 1 << 24).value_or("")))
          << entry.name;
    }
    for (const std::string& name : spoken) {
      SCOPED_TRACE(name);
      const WaveFacts now = ReadBack(faster / name);
      const WaveFacts before = ReadBack(slower / name);
      ASSERT_TRUE(now.isPcm16);
      EXPECT_EQ(now.sampleRate, 22050);
      EXPECT_EQ(now.channels, 1);
      const std::vector<float> samples = test::ToFloat(now.samples);
      EXPECT_LT(test::LeadingSilenceMs(samples, 22050), 10.0);
      EXPECT_NEAR(LoudnessLufs(samples), PackLoudnessLufs, 0.2);
      // Both files have the same rate and one channel, so fewer samples means less time.
      EXPECT_LT(now.samples.size(), before.samples.size());
    }
    slower = faster;
  }
}

TEST_F(SoundPackTest, MusicLoopsWithoutAJump) {
  const std::vector<float>& song = Get(SongSound).samples;
  ASSERT_EQ(song.size(), static_cast<std::size_t>(SongSeconds * 22050));

  // The step from the last sample to the first is no bigger than the steps inside the music.
  std::vector<float> steps;
  for (std::size_t i = 1; i < song.size(); ++i)
    steps.push_back(std::fabs(song[i] - song[i - 1]));
  // The step that about 999 in 1000 do not exceed, so a few unusually sharp ones inside the music
  // do not set the limit. For 1,000,000 steps the rank is 999,000. nth_element puts the right
  // value at that place and leaves the rest only partly ordered.
  std::size_t rank = steps.size() * 999 / 1000;
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(rank), steps.end());
  float typicalLargeStep = steps[rank];
  EXPECT_LE(std::fabs(song.front() - song.back()), typicalLargeStep);

  // Nor does it fade out and in to hide a join: the level holds across it.
  auto rmsDb = [&song](std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
      sum += double(song[from + i]) * song[from + i];
    return 10.0 * std::log10(sum / double(count));
  };
  const std::size_t window = 22050 / 5;
  double overall = rmsDb(0, song.size());
  EXPECT_GT(rmsDb(0, window), overall - 10.0);
  EXPECT_GT(rmsDb(song.size() - window, window), overall - 10.0);
}

TEST_F(SoundPackTest, EffectsAreEasyToTellApart) {
  struct Measure {
    std::string_view name;
    double hz;
    double seconds;
  };
  std::vector<Measure> measures;
  for (std::string_view name : EffectSounds) {
    const std::vector<float>& s = Get(name).samples;
    measures.push_back({name, test::DominantHz(s, 22050), test::ActiveSeconds(s, 22050)});
  }
  for (std::size_t a = 0; a < measures.size(); ++a) {
    for (std::size_t b = a + 1; b < measures.size(); ++b) {
      const Measure& x = measures[a];
      const Measure& y = measures[b];
      // The larger over the smaller, so the order of the pair does not matter. 500 and 600 Hz give
      // 1.2, too close by pitch alone, but lengths of 0.2 and 0.32 s give 1.6 and the pair passes.
      double pitchRatio = std::max(x.hz, y.hz) / std::min(x.hz, y.hz);
      double lengthRatio = std::max(x.seconds, y.seconds) / std::min(x.seconds, y.seconds);
      // A major third apart in pitch, or half as long again.
      EXPECT_TRUE(pitchRatio >= 1.25 || lengthRatio >= 1.5)
          << x.name << " (" << x.hz << " Hz, " << x.seconds << " s) and " << y.name << " (" << y.hz
          << " Hz, " << y.seconds << " s)";
    }
  }
}

// Four ticks a second leave 250 ms for each, so one under 200 ms has ended before the next begins.
TEST_F(SoundPackTest, EffectsOfTheBoardAreShortEnoughForPlay) {
  // Ticks come four a second; cell sounds play under the next key press.
  EXPECT_LT(test::ActiveSeconds(Get(ClearedTickSound).samples, 22050), 0.2);
  for (std::string_view name : {EdgeSound, EmptySound, UnknownSound, FlaggedSound}) {
    EXPECT_LT(test::ActiveSeconds(Get(name).samples, 22050), 0.3) << name;
  }
}

// --- The program's own behaviour: tables, choices, errors. ---

void WriteText(const fs::path& path, const std::string& text) {
  // The stream is a temporary, closed at the end of the statement, so the whole text is written
  // out before the generator runs. An existing file is overwritten, which the tests use to change
  // a table between runs.
  std::ofstream(path) << text;
}

TEST(SoundPackProgramTest, MakesOnlyWhatIsAskedWithTheTextsGiven) {
  TempFolder folder;
  fs::path table = folder.Path() / "table.txt";
  WriteText(table, "# short\ntitle.wav Hi\nwyes.wav Yes\n");
  fs::path pack = folder.Path() / "short";
  // TITLE.WAV finds title.wav, and the file gets the pack's own spelling. wyes.wav is in the table
  // but was not asked for, so it is not made; bomb.wav is made without a line in the table.
  RunResult run = RunGenerator("--table " + Quoted(table) +
                               " --only TITLE.WAV --only bomb.wav -o " + Quoted(pack));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(FilesIn(pack), (std::vector<std::string>{"bomb.wav", "title.wav"}));

  WriteText(table, "title.wav This is a much longer title, spoken slowly, word after word.\n");
  fs::path longPack = folder.Path() / "long";
  run = RunGenerator("-t " + Quoted(table) + " --only title.wav --rate 120 -o " + Quoted(longPack));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto seconds = [](const fs::path& file) { return double(ReadBack(file).samples.size()) / 22050; };
  // The longer text at a slower rate must show in the length, which tells that the words spoken
  // come from the table.
  EXPECT_GT(seconds(longPack / "title.wav"), 4.0 * seconds(pack / "title.wav"));
}

TEST(SoundPackProgramTest, RecordsTheTextOfEachSpokenRecordingItWrites) {
  TempFolder folder;
  fs::path table = folder.Path() / "table.txt";
  fs::path pack = folder.Path() / "pack";
  auto texts = [&] {
    auto content = ReadWholeFile(pack / PackTextsFileName, 1 << 20);
    return content ? ParsePackTexts(*content) : std::vector<PackText>{};
  };
  auto hash = [&](const char* name) {
    return HashRecording(ReadWholeFile(pack / name, 1 << 24).value_or(""));
  };
  // Runs of the generator into one folder, each with its table and its names, and the list of
  // texts after it: a run replaces the entries of what it made and keeps the others.
  const struct {
    std::string table;
    std::string only;
    std::vector<std::pair<std::string, std::string>> after;  // name, text
  } runs[] = {
      {"title.wav Hi\nwyes.wav Yes\n", "--only title.wav --only bomb.wav", {{"title.wav", "Hi"}}},
      {"wyes.wav Yes, sure.\n",
       "--only WYES.WAV",
       {{"title.wav", "Hi"}, {"wyes.wav", "Yes, sure."}}},
      {"title.wav Hello there\n",
       "--only title.wav",
       {{"wyes.wav", "Yes, sure."}, {"title.wav", "Hello there"}}},
  };
  // The runs build on one another. The first lists title.wav alone, as wyes.wav was not asked for
  // and bomb.wav has no spoken text. The second adds wyes.wav and keeps title.wav, though its
  // table no longer has it. The third makes title.wav again, and its entry moves to the end.
  for (const auto& run : runs) {
    WriteText(table, run.table);
    RunResult result =
        RunGenerator("--table " + Quoted(table) + " " + run.only + " -o " + Quoted(pack));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::pair<std::string, std::string>> got;
    for (const PackText& entry : texts()) {
      got.emplace_back(entry.name, entry.text);
      // This checks kept entries too: after the second run the entry for title.wav must still
      // match the file that the first run made.
      EXPECT_EQ(entry.hash, hash(entry.name.c_str())) << entry.name << " after " << run.only;
    }
    EXPECT_EQ(got, run.after) << run.only;
  }
}

TEST(SoundPackProgramTest, ReplacesAnotherSpellingOfTheSameRecording) {
  TempFolder folder;
  WriteText(folder.Path() / "WUNKNOWN.WAV", "a player's file");
  WriteText(folder.Path() / "readme.txt", "kept");
  // Three spellings meet here: the old file's, the argument's and the pack's. The last is the one
  // that remains, while a file that is no recording of the pack stays.
  RunResult run = RunGenerator("--only wUnknown.wav -o " + Quoted(folder.Path()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"readme.txt", "wunknown.wav"}));
  EXPECT_TRUE(ReadBack(folder.Path() / "wunknown.wav").isPcm16);
}

TEST(SoundPackProgramTest, RefusesBadInputWithoutWritingAnything) {
  TempFolder folder;
  fs::path table = folder.Path() / "bad.txt";
  // Lines are counted with the comment as the first, which makes the faulty ones 3 and 4. Both
  // must be reported, so reading does not stop at the first.
  WriteText(table, "# fine\ntitle.wav Hello\nmenu1 Small board\nnosuch.wav Hi\n");
  struct Case {
    std::string arguments;
    int exitCode;
    std::vector<std::string> messages;
  };
  // Exit code 2 is for a command line that parsing refuses, and 1 for trouble found after that, in
  // a table, a recording's name or an espeak voice.
  const std::vector<Case> cases = {
      {"--table " + Quoted(table),
       1,
       {"line 3: \"menu1\" is not a plain file name", "line 4: nosuch.wav is not a recording"}},
      {"--table " + Quoted(folder.Path() / "missing.txt"), 1, {"cannot read the table"}},
      {"--only nosuch.wav", 1, {"nosuch.wav is not a recording of the game"}},
      {"--voice no-such-voice", 1, {"espeak-ng has no voice \"no-such-voice\""}},
      {"--engine espeak --voice slt --only wyes.wav", 1, {"espeak-ng has no voice \"slt\""}},
      {"--engine flite --voice de", 2, {"flite has no voice \"de\""}},
      {"--engine festival", 2, {"the engine must be flite or espeak"}},
      {"--rate 5", 2, {"the rate must be 80 to 450"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // One folder serves all the cases and is not created here, so a file left by one would fail
    // the later ones too.
    fs::path out = folder.Path() / "out";
    RunResult run = RunGenerator(c.arguments + " -o " + Quoted(out));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    for (const std::string& message : c.messages)
      EXPECT_THAT(run.output, HasSubstr(message));
    // Existence is checked first because FilesIn throws on a missing folder.
    EXPECT_TRUE(!fs::exists(out) || FilesIn(out).empty());
  }
}

TEST(SoundPackProgramTest, EachEngineAndVoiceSpeaks) {
  // Each choice speaks with its own voice: no two of them make the same recording.
  const std::vector<std::string> choices = {
      "",  // flite's default voice
      "--engine flite --voice slt",
      "--voice kal16",
      "--engine espeak",
      "--voice de",
      "--engine espeak --voice en-us --rate 250 --pitch 20",
  };
  TempFolder folder;
  std::vector<std::vector<std::int16_t>> made;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    SCOPED_TRACE(choices[i]);
    fs::path out = folder.Path() / std::to_string(i);
    RunResult run = RunGenerator(choices[i] + " --only wunknown.wav -o " + Quoted(out));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    WaveFacts facts = ReadBack(out / "wunknown.wav");
    EXPECT_EQ(facts.sampleRate, 22050);
    EXPECT_GT(facts.samples.size(), 22050u / 5);
    EXPECT_LE(TruePeakDb(test::ToFloat(facts.samples)), PackCeilingDb + 0.05);
    // made holds one entry for each earlier choice, in the same order, since a failed run ends the
    // test; so made[j] belongs to choices[j].
    for (std::size_t j = 0; j < made.size(); ++j)
      EXPECT_NE(facts.samples, made[j]) << "same as " << choices[j];
    made.push_back(std::move(facts.samples));
  }
}

TEST(SoundPackProgramTest, EveryVoiceSpeaksAtOneLoudnessAndEndsEachWordWhole) {
  // Voices whose peaks stand far above their loudness, and voices that stop in mid-sound.
  const std::vector<std::string> choices = {"--voice de", "--engine espeak",
                                            "--engine espeak --rate 250", "--voice kal16"};
  TempFolder folder;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    SCOPED_TRACE(choices[i]);
    fs::path out = folder.Path() / std::to_string(i);
    RunResult run = RunGenerator(choices[i] + " -o " + Quoted(out));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const std::string& name : FilesIn(out)) {
      // The music aims at another loudness and effects are allowed more play, so only speech is
      // held to these limits.
      if (KindOf(name) != RecordingKind::Speech) continue;
      SCOPED_TRACE(name);
      std::vector<float> samples = test::ToFloat(ReadBack(out / name).samples);
      EXPECT_NEAR(LoudnessLufs(samples), PackLoudnessLufs, 0.2);
      EXPECT_LE(TruePeakDb(samples), PackCeilingDb + 0.05);
      EXPECT_GT(test::EndingBelowPeakDb(samples, 22050), 35.0) << "ends abruptly";
    }
  }
}

TEST(SoundPackProgramTest, EspeakSpeaksEachTextAsIfAlone) {
  // espeak-ng carries state from one text into the next; here no text may hear the one before.
  for (std::string voice : {"en-us", "de"}) {
    SCOPED_TRACE(voice);
    TempFolder folder;
    std::string engine = "--engine espeak --voice " + voice;
    // With three names in one run, at least one of the two compared below is spoken after another
    // text, whatever the order.
    RunResult run =
        RunGenerator(engine + " --only wunknown.wav --only 17nm.wav --only WBye.wav -o " +
                     Quoted(folder.Path() / "together"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (std::string name : {"17nm.wav", "WBye.wav"}) {
      // This is a folder named after the recording; the file inside it has the same name.
      fs::path alone = folder.Path() / name;
      run = RunGenerator(engine + " --only " + name + " -o " + Quoted(alone));
      ASSERT_EQ(run.exitCode, 0) << run.output;
      EXPECT_TRUE(ReadBack(alone / name).samples ==
                  ReadBack(folder.Path() / "together" / name).samples)
          << name;
    }
  }
}

TEST(SoundPackProgramTest, HelpAndTheBuiltInTable) {
  RunResult help = RunGenerator("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.output, HasSubstr("--voice"));
  EXPECT_THAT(help.output, HasSubstr("--table"));
  EXPECT_THAT(help.output, HasSubstr("--engine"));
  EXPECT_THAT(help.output, HasSubstr("rms slt"));  // the voices of both engines
  EXPECT_THAT(help.output, HasSubstr(" de "));

  RunResult table = RunGenerator("--print-table");
  EXPECT_EQ(table.exitCode, 0);
  EXPECT_THAT(table.output, HasSubstr("menu1.wav"));
  EXPECT_THAT(table.output, HasSubstr("WBye.wav"));
}

}  // namespace
}  // namespace tripfield
