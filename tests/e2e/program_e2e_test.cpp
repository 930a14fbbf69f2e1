// The built game, started for real: its own folder of test sounds, a private X display, keys
// typed by xdotool, and the mix recorded by OpenAL Soft's wave writer. Every test sound is a
// tone of its own, so the recording tells which sounds were heard and in what order.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/tone_track.h"
#include "tests/support/key_trace_reader.h"
#include "tests/support/text_file.h"
#include "tests/support/wave_writer.h"

namespace tripfield::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A centred mono source reaches both channels of the mix at its own level.
constexpr double ToneAmplitude = 0.25;
constexpr double MusicSeconds = 1.0;  // a whole number of cycles: the loop has no seam

struct TestSound {
  const char* file;
  const char* name;
  double frequency;
  double seconds;
  int volume;  // hundredths of a dB, as the game plays it
};

// 250 Hz apart: far beyond the 100 Hz main lobe of a 20 ms Hann window.
constexpr TestSound Sounds[] = {
    {"song.wav", "song", 300, MusicSeconds, -1800},
    {"title.wav", "title", 550, 0.4, 0},
    {"menu1.wav", "menu1", 800, 0.25, 0},
    {"menu2.wav", "menu2", 1050, 0.25, 0},
    {"menu3.wav", "menu3", 1300, 0.25, 0},
    {"menu4.wav", "menu4", 1550, 0.25, 0},
    {"menu5.wav", "menu5", 1800, 0.25, 0},
    {"error.wav", "error", 2050, 0.25, 0},
    {"wbegin.wav", "wbegin", 2300, 0.4, 0},
    {"unknown.wav", "unknown", 2550, 0.15, 0},
    {"flagged.wav", "flagged", 2800, 0.15, 0},
    {"edge.wav", "edge", 3050, 0.15, 0},
    {"wareyousure.wav", "wareyousure", 3300, 0.4, 0},
    {"wyes.wav", "wyes", 3550, 0.4, 0},
    {"wno.wav", "wno", 3800, 0.4, 0},
    {"WBye.wav", "wbye", 4050, 0.4, 0},
    // Heard only if a key goes astray.
    {"possibility.wav", "possibility", 4300, 0.15, 0},
    {"empty.wav", "empty", 4550, 0.15, 0},
};

std::vector<ToneSound> Tones() {
  std::vector<ToneSound> tones;
  for (const TestSound& s : Sounds) {
    const double level = ToneAmplitude * std::pow(10.0, s.volume / 2000.0);
    // 10 dB under the tone's level, and well over what its neighbours leak into its band.
    tones.push_back({s.name, s.frequency, level / 3});
  }
  return tones;
}

std::size_t ToneIndex(const std::string& name) {
  for (std::size_t i = 0; i < std::size(Sounds); ++i) {
    if (name == Sounds[i].name) return i;
  }
  return std::size(Sounds);
}

std::string Joined(const std::vector<std::string>& names) {
  std::ostringstream out;
  for (const std::string& name : names)
    out << name << ' ';
  return out.str();
}

class ProgramEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(TRIPFIELD_GAME_EXE, folder.Path() / "tripfield");
    // The settings the game ships with, as a player has them.
    const fs::path settings = fs::path(TRIPFIELD_GAME_EXE).parent_path() / "alsoft.conf";
    if (fs::exists(settings)) fs::copy_file(settings, folder.Path() / "alsoft.conf");
    for (const TestSound& s : Sounds) {
      WriteTone(folder.Path() / s.file,
                {.seconds = s.seconds, .frequency = s.frequency, .amplitude = ToneAmplitude});
    }
    std::ofstream(folder.Path() / "wave.conf")
        << "drivers = wave\nsample-type = int16\n[wave]\nfile = " << Mix().string() << "\n";
  }

  fs::path Mix() const { return folder.Path() / "mix.wav"; }

  // A shell command for xdotool on `display`, given up after 20 seconds.
  std::string Xdotool(const std::string& display, const std::string& arguments) {
    return "DISPLAY=" + display + " timeout 20 xdotool " + arguments + " 2>&1";
  }

  TempFolder folder;
};

TEST_F(ProgramEndToEnd, IntroMenuGameAndExitSoundInOrder) {
  PrivateDisplay display((folder.Path() / "xvfb.log").string());
  ASSERT_FALSE(display.Name().empty())
      << "Xvfb did not start: " << ReadText(folder.Path() / "xvfb.log");

  ChildProcess game(
      {(folder.Path() / "tripfield").string()},
      WithOwnUserFolders(
          {{"DISPLAY", display.Name()},
           {"ALSOFT_CONF", (folder.Path() / "wave.conf").string()},
           {"ALSOFT_DRIVERS", ""},
           {KeyTraceVariable, KeyTraceValue},
           // A sanitizer build of the game reports its own leaks only.
           {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" TRIPFIELD_LSAN_SUPPRESSIONS}},
          folder.Path()),
      (folder.Path() / "game.err").string());
  ASSERT_TRUE(game.Started());
  const auto window =
      RunCommand(Xdotool(display.Name(), "search --sync --onlyvisible --name '^Orlo Tripfield$'"));
  ASSERT_TRUE(window && !window->empty()) << ReadText(folder.Path() / "game.err");
  const std::string id = window->substr(0, window->find('\n'));
  ASSERT_TRUE(RunCommand(Xdotool(display.Name(), "windowfocus --sync " + id)));

  // Each key once the game listens for it, and half a second later still: the sound its
  // answer to the last key started (0.4 s at most) is then heard whole in the recording.
  const char* keys[] = {
      "Down",   "Down",   "Up",   "Up",   "x",       // around the menu
      "Return",                                      // the small board, after its greeting
      "Right",  "space",  "Left", "Up",   "Right",   // moves and a mark
      "Escape", "Return",                            // are you sure? yes: back to the menu
      "Down",   "Down",   "Down", "Down", "Return",  // exit, after the goodbye
  };
  KeyTraceReader trace(folder.Path() / "game.err");
  for (const char* key : keys) {
    ASSERT_TRUE(trace.WaitUntilListening(30))
        << key << ": " << ReadText(folder.Path() / "game.err");
    std::this_thread::sleep_for(milliseconds(500));
    ASSERT_TRUE(RunCommand(Xdotool(display.Name(), std::string("key --delay 0 ") + key))) << key;
    ASSERT_TRUE(trace.Typed(20)) << key;
  }
  const std::optional<int> status = game.WaitFor(milliseconds(10000));
  ASSERT_TRUE(status) << "the game did not end after the last item of the menu";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(WithoutKeyTrace(ReadText(folder.Path() / "game.err")), "");

  const Result<MonoMix> mix = ReadMix(Mix().string());
  ASSERT_TRUE(mix) << mix.reason();
  const std::vector<ToneSound> tones = Tones();
  const ToneLevels levels = MeasureTones(*mix, tones, 0.02, 0.01);
  const std::vector<Onset> onsets = FindOnsets(levels, tones);
  const std::vector<std::string> heard = HeardInOrder(onsets, tones, 0.04);

  const std::string expected =
      "song title menu1 "                              // the intro, then the menu
      "menu2 menu3 menu2 menu1 error+menu1 "           // Down Down Up Up x
      "wbegin unknown "                                // Enter: a new game, its first cell
      "unknown flagged unknown edge+unknown flagged "  // Right Space Left Up Right
      "wareyousure wyes menu1 "                        // Escape Enter: back to the menu
      "menu2 menu3 menu4 menu5 wbye ";                 // Down x4, Enter: goodbye
  EXPECT_EQ(Joined(heard), expected);

  // The music loops under everything, 8 dB lower once the intro has faded it.
  auto startOf = [&](const std::string& name) {
    for (const Onset& o : onsets) {
      if (tones[o.tone].name == name) return o.seconds;
    }
    return -1.0;
  };
  const double title = startOf("title");
  const double menu = startOf("menu1");
  const double bye = startOf("wbye");
  ASSERT_GT(title, 0.5);
  ASSERT_GT(bye, menu);
  const std::size_t song = ToneIndex("song");
  const double before = MedianLevel(levels, song, title - 1.5, title - 0.1);
  const double after = MedianLevel(levels, song, menu, bye);
  ASSERT_GT(after, 0);
  EXPECT_NEAR(20 * std::log10(before / after), 8.0, 1.5);
  EXPECT_GT(MedianLevel(levels, song, bye, bye + 0.3), after / 2) << "the music stopped early";
}

}  // namespace
}  // namespace tripfield::testing
