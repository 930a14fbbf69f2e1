// The built game with --speech dispatcher, against a daemon of the test's own: a whole game
// typed by xdotool on a private display, and what the daemon was asked to say.

#include <signal.h>
#include <sndfile.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/saved_game.h"
#include "tests/speechd/silent_socket.h"
#include "tests/speechd/speechd_daemon.h"
#include "tests/support/fresh_saved_game.h"
#include "tests/support/key_trace_reader.h"
#include "tests/support/text_file.h"

namespace tripfield::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::int64_t RealtimeNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The local time of day in seconds, as the game's clock reads it.
double SecondsOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

// When a mix written by OpenAL Soft's wave writer first holds a sound, in seconds from its
// start; nothing when it holds none.
std::optional<double> FirstSound(const fs::path& mix) {
  SF_INFO info{};
  SNDFILE* file = sf_open(mix.c_str(), SFM_READ, &info);
  if (file == nullptr) return std::nullopt;
  std::vector<short> frame(static_cast<std::size_t>(std::max(info.channels, 1)));
  std::optional<double> first;
  for (sf_count_t at = 0; !first && sf_readf_short(file, frame.data(), 1) == 1; ++at) {
    for (short sample : frame)
      if (std::abs(sample) > 64) first = static_cast<double>(at) / info.samplerate;
  }
  sf_close(file);
  return first;
}

// An 8 x 8 game, nothing revealed, mines down the first column, the cursor beside them.
std::string MineColumnGame(float startTime = 0) {
  SavedGame game = FreshSavedGame(8, 8);
  game.StartTime = startTime;
  game.CursorCol = game.AnnounceCol = 2;
  game.FlagsLeft = 8;
  for (std::size_t r = 1; r <= 8; ++r)
    game.MineMap[r][1] = 1;
  return FormatSavedGame(game);
}

// Waits until nothing new has been begun for 600 ms. A key that comes while the game still
// speaks its answer to the last one may reach the same pump of events, where only the last key
// is acted on; a loaded machine can stretch that answer well beyond any fixed pause.
void WaitUntilQuiet(const SpeechdDaemon& daemon) {
  std::uintmax_t size = daemon.SpokenSize();
  Clock::time_point quietSince = Clock::now();
  for (const auto end = quietSince + std::chrono::seconds(15); Clock::now() < end;) {
    std::this_thread::sleep_for(milliseconds(50));
    if (const std::uintmax_t now = daemon.SpokenSize(); now != size) {
      size = now;
      quietSince = Clock::now();
    } else if (Clock::now() - quietSince >= milliseconds(600)) {
      return;
    }
  }
}

// How many of `texts`, from the first, were begun in that order from message `from` on; others
// may come between them.
std::size_t FoundInOrder(const std::vector<SpeechdDaemon::Said>& said, std::size_t from,
                         const std::vector<std::string>& texts) {
  std::size_t found = 0;
  for (std::size_t at = from; at < said.size() && found < texts.size(); ++at) {
    if (said[at].text == texts[found]) ++found;
  }
  return found;
}

class SpeechdProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path bin = fs::path(TRIPFIELD_GAME_EXE).parent_path();
    fs::copy_file(TRIPFIELD_GAME_EXE, folder.Path() / "tripfield");
    if (fs::exists(bin / "alsoft.conf"))
      fs::copy_file(bin / "alsoft.conf", folder.Path() / "alsoft.conf");
    // The pack as built, with the texts it records beside it.
    for (const auto& entry : fs::directory_iterator(bin)) {
      const fs::path name = entry.path().filename();
      if (entry.path().extension() == ".wav" || name == "pack_texts.txt")
        fs::create_symlink(entry.path(), folder.Path() / name);
    }
    std::ofstream(folder.Path() / SavedGameFileName) << MineColumnGame();
  }

  std::string Xdotool(const std::string& arguments) const {
    return "DISPLAY=" + display.Name() + " timeout 20 xdotool " + arguments + " 2>&1";
  }
  std::unique_ptr<ChildProcess> StartGame(const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> all = {{"ALSOFT_DRIVERS", "null"}, {"ALSOFT_CONF", ""}};
    for (const auto& [name, value] : env)
      all[name] = value;
    all["DISPLAY"] = display.Name();
    all["LSAN_OPTIONS"] = "print_suppressions=0:suppressions=" TRIPFIELD_LSAN_SUPPRESSIONS;
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{(folder.Path() / "tripfield").string(), "--speech", "dispatcher"},
        WithOwnUserFolders(all, folder.Path()), (folder.Path() / "game.err").string());
  }
  // Waits until the game's window is shown, looking every few milliseconds (xdotool's own
  // --sync looks twice a second); false after 20 seconds.
  bool WindowShown() const {
    for (const auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
      const auto window = RunCommand(Xdotool("search --onlyvisible --name '^Orlo Tripfield$'"));
      if (window && !window->empty()) return true;
      std::this_thread::sleep_for(milliseconds(5));
    }
    return false;
  }
  bool FocusGame() const {
    const auto window =
        RunCommand(Xdotool("search --sync --onlyvisible --name '^Orlo Tripfield$'"));
    if (!window || window->empty()) return false;
    return RunCommand(Xdotool("windowfocus --sync " + window->substr(0, window->find('\n'))))
        .has_value();
  }

  TempFolder folder;
  PrivateDisplay display{(folder.Path() / "xvfb.log").string()};
};

TEST_F(SpeechdProgram, AWholeGameIsSpokenByTheDaemonInOrder) {
  SpeechdDaemon daemon;
  ASSERT_TRUE(daemon.Ok()) << daemon.Errors();
  ASSERT_FALSE(display.Name().empty());
  auto game = StartGame({{"SPEECHD_ADDRESS", daemon.Address()}, {KeyTraceVariable, KeyTraceValue}});
  ASSERT_TRUE(FocusGame()) << ReadText(folder.Path() / "game.err");
  KeyTraceReader trace(folder.Path() / "game.err");

  // Each key once the game listens for it, and the next once it has taken it and the daemon has
  // begun the words of its row: the menu listens while it speaks, and a key typed before an
  // answer is begun would cancel it unheard. A key marked ! is answered by speech first (a
  // reveal answers with an effect before its words). Cells are announced by effects, which still
  // play from their files.
  const struct {
    const char* key;
    std::vector<std::string> spoken;
  } rows[] = {
      {"",
       {"Orlo Tripfield. A mine field played by ear.",
        "Small board, eight by eight, with ten mines."}},
      {"Down!", {"Medium board, eleven by fifteen, twenty seven mines."}},
      {"Up!", {"Small board, eight by eight, with ten mines."}},
      {"Return!", {"New game. Good luck!"}},
      {"F11", {}},  // the saved game: mines down the first column
      {"F1!", {"flags placed, mines:", "time:"}},
      {"Return", {"two"}},
      {"Left", {}},
      {"Return",
       {"Sorry, you stepped on a mine.", "Arrow keys review the board. Enter opens the menu."}},
      {"Down", {}},
      {"Return!", {"Small board, eight by eight, with ten mines."}},
      {"Down!", {"Medium board, eleven by fifteen, twenty seven mines."}},
      {"Down!", {"Large board, eleven by thirty nine, eighty mines."}},
      {"Down!", {"Sound legend."}},
      {"Down!", {"Close the game."}},
      {"Return!", {"Goodbye, until next time."}},
  };
  std::vector<std::int64_t> spokenKeys;  // when each key marked ! was pressed
  std::vector<std::string> expected;
  for (const auto& row : rows) {
    const std::size_t mark = daemon.Spoken().size();
    std::string key = row.key;
    if (!key.empty()) {
      const bool speaks = key.back() == '!';
      if (speaks) key.pop_back();
      ASSERT_TRUE(trace.WaitUntilListening(30)) << key;
      if (speaks) spokenKeys.push_back(RealtimeNs());
      ASSERT_TRUE(RunCommand(Xdotool("key --delay 0 " + key))) << key;
      ASSERT_TRUE(trace.Typed(20)) << key;
    }
    expected.insert(expected.end(), row.spoken.begin(), row.spoken.end());
    const auto end = Clock::now() + std::chrono::seconds(15);
    while (FoundInOrder(daemon.Spoken(), mark, row.spoken) < row.spoken.size() &&
           Clock::now() < end) {
      std::this_thread::sleep_for(milliseconds(5));
    }
    ASSERT_EQ(FoundInOrder(daemon.Spoken(), mark, row.spoken), row.spoken.size())
        << "after " << key << ", not begun in order: " << ::testing::PrintToString(row.spoken);
  }
  const std::optional<int> status = game->WaitFor(milliseconds(15000));
  ASSERT_TRUE(status) << "the game did not end";
  EXPECT_EQ(*status, 0);

  // Only the texts the game speaks: some are said between those listed (time and numbers of
  // the report, the board's cells), so the listed ones are looked for in order.
  const std::vector<SpeechdDaemon::Said> said = daemon.Spoken();
  const std::size_t found = FoundInOrder(said, 0, expected);
  EXPECT_EQ(found, expected.size())
      << "not spoken in order: " << (found < expected.size() ? expected[found] : "");
  std::string all;
  for (const auto& s : said)
    all += s.text + "\n";
  std::printf("spoken by the daemon:\n%s", all.c_str());
  EXPECT_EQ(WithoutKeyTrace(ReadText(folder.Path() / "game.err")), "") << all;

  // Key to the start of speech: xdotool's key sent -> the output module starting the first
  // message after it (its own clock, as it is handed the text). Printed, never judged.
  std::vector<double> delays;
  for (const std::int64_t pressedNs : spokenKeys) {
    auto next = std::find_if(said.begin(), said.end(),
                             [&](const auto& s) { return s.startedNs >= pressedNs; });
    if (next != said.end()) delays.push_back(double(next->startedNs - pressedNs) / 1e6);
  }
  std::printf("key to speech start, ms, in order:");
  for (double d : delays)
    std::printf(" %.1f", d);
  std::printf("\n");
  std::sort(delays.begin(), delays.end());
  if (!delays.empty()) {
    std::printf("key to speech start, ms, %zu keys: min %.1f p50 %.1f max %.1f\n", delays.size(),
                delays.front(), delays[delays.size() / 2], delays.back());
  }
}

TEST_F(SpeechdProgram, WithoutADaemonOneLineAndTheRecordingsPlay) {
  ASSERT_FALSE(display.Name().empty());
  auto game = StartGame({{"SPEECHD_ADDRESS", "unix_socket:" + (folder.Path() / "none").string()},
                         {"SPEECHD_CMD", "/bin/false"},
                         {KeyTraceVariable, KeyTraceValue}});
  ASSERT_TRUE(FocusGame()) << ReadText(folder.Path() / "game.err");
  // Through the intro to the menu, then its last item, each key once the game listens.
  KeyTraceReader trace(folder.Path() / "game.err");
  for (const char* key : {"Down", "Down", "Down", "Down", "Return"}) {
    ASSERT_TRUE(trace.WaitUntilListening(30)) << key;
    ASSERT_TRUE(RunCommand(Xdotool(std::string("key --delay 0 ") + key)));
    ASSERT_TRUE(trace.Typed(20)) << key;
  }
  const std::optional<int> status = game->WaitFor(milliseconds(15000));
  ASSERT_TRUE(status) << "the game did not end";
  EXPECT_EQ(*status, 0);
  const std::string err = WithoutKeyTrace(ReadText(folder.Path() / "game.err"));
  EXPECT_THAT(err, ::testing::StartsWith("tripfield: speech-dispatcher cannot be reached"));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// A socket that takes the connection and never answers, as a daemon stuck starting its output
// module: the game waits for it one second, then shows its window and plays its recordings, and
// SIGTERM ends it at any moment, in that second too.
TEST_F(SpeechdProgram, ASilentDaemonCostsASecondAndSigtermEndsTheGameWhenever) {
  SilentSocket silent;
  ASSERT_TRUE(silent.Ok());
  ASSERT_FALSE(display.Name().empty());
  std::ofstream(folder.Path() / "wave.conf")
      << "drivers = wave\nsample-type = int16\n[wave]\nfile = "
      << (folder.Path() / "mix.wav").string() << "\n";
  const struct {
    const char* name;
    bool window;  // the signal comes in the intro, else while the game waits for the daemon
    int status;   // with a window the game ends through its unload; before, by the signal
  } rows[] = {{"while it waits for the daemon", false, 128 + SIGTERM},
              {"in the intro's timed wait", true, 0}};
  for (const auto& row : rows) {
    std::error_code ignored;
    fs::remove(folder.Path() / "mix.wav", ignored);
    const int accepted = silent.Accepted();
    const auto start = Clock::now();
    auto game = StartGame({{"SPEECHD_ADDRESS", silent.Address()},
                           {"SPEECHD_CMD", "/bin/false"},
                           {"ALSOFT_DRIVERS", ""},
                           {"ALSOFT_CONF", (folder.Path() / "wave.conf").string()}});
    // The mix is written from the moment the sound device opens, in real time.
    std::optional<double> mixOpened;
    double windowShown = 0;
    if (row.window) {
      std::thread mixWatch([&] {
        for (const auto end = start + std::chrono::seconds(20); Clock::now() < end;) {
          if (fs::exists(folder.Path() / "mix.wav")) {
            mixOpened = std::chrono::duration<double>(Clock::now() - start).count();
            return;
          }
          std::this_thread::sleep_for(milliseconds(2));
        }
      });
      const bool shown = WindowShown();
      windowShown = std::chrono::duration<double>(Clock::now() - start).count();
      mixWatch.join();
      ASSERT_TRUE(shown) << ReadText(folder.Path() / "game.err");
      EXPECT_LT(windowShown, 5.0);  // one second of the daemon's and the start-up's own
      // Into the intro's two seconds of music, a wait that runs no event.
      std::this_thread::sleep_for(milliseconds(500));
    } else {
      // Once connected the game waits for the daemon's answer; at a fixed time a loaded
      // machine may still be starting SDL, whose own handler only queues a quit.
      for (const auto end = start + std::chrono::seconds(20);
           silent.Accepted() == accepted && Clock::now() < end;) {
        std::this_thread::sleep_for(milliseconds(1));
      }
      ASSERT_GT(silent.Accepted(), accepted) << "the game never reached the daemon";
    }
    const auto signalled = Clock::now();
    ASSERT_TRUE(game->Kill(SIGTERM)) << row.name << ": the game had already ended";
    const std::optional<int> status = game->WaitFor(milliseconds(10000));
    const double ended = std::chrono::duration<double>(Clock::now() - signalled).count();
    ASSERT_TRUE(status) << row.name << ": SIGTERM did not end the game";
    EXPECT_EQ(*status, row.status) << row.name;
    EXPECT_LT(ended, 5.0) << row.name;
    std::printf("silent daemon, SIGTERM %s: ended %.3f s after the signal", row.name, ended);
    if (row.window) {
      const std::optional<double> sound = FirstSound(folder.Path() / "mix.wav");
      EXPECT_TRUE(sound) << "no recording was heard";
      std::printf("; window at %.3f s, first recording at %.3f s", windowShown,
                  mixOpened.value_or(0) + sound.value_or(0));
      const std::string err = ReadText(folder.Path() / "game.err");
      EXPECT_EQ(err,
                "tripfield: speech-dispatcher cannot be reached (no answer within 1.0 s); "
                "playing the recordings instead\n");
    }
    std::printf("\n");
  }
}

// What the daemon is asked to say and to cancel, as its own log tells: the menu's first item
// once after the title, a time as one message, and after Alt cuts the status report, nothing.
TEST_F(SpeechdProgram, TheDaemonHearsTheFirstItemOnceATimeAsOneMessageAndNothingAfterAlt) {
  SpeechdDaemon daemon(SpeechdDaemon::Module::Recorder, SpeechdDaemon::Output::Null,
                       SpeechdDaemon::Log::Protocol);
  ASSERT_TRUE(daemon.Ok()) << daemon.Errors();
  ASSERT_FALSE(display.Name().empty());
  auto game = StartGame({{"SPEECHD_ADDRESS", daemon.Address()}, {KeyTraceVariable, KeyTraceValue}});
  ASSERT_TRUE(FocusGame()) << ReadText(folder.Path() / "game.err");
  KeyTraceReader trace(folder.Path() / "game.err");
  auto since = [&](std::size_t mark) {
    const std::vector<std::string> all = daemon.Received();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end());
  };
  // Each key once the game listens for it, and taken before the next: a key that reaches the
  // pump of the one before it is never acted on.
  auto key = [&](const std::string& name) {
    WaitUntilQuiet(daemon);
    ASSERT_TRUE(trace.WaitUntilListening(30)) << name;
    ASSERT_TRUE(RunCommand(Xdotool("key --delay 0 " + name))) << name;
    ASSERT_TRUE(trace.Typed(20)) << name;
  };

  ASSERT_TRUE(daemon.WaitForLast("Small board, eight by eight, with ten mines.", 20));
  WaitUntilQuiet(daemon);
  const std::vector<std::string> intro = daemon.Received();
  EXPECT_THAT(intro, ::testing::ElementsAre("SPEAK Orlo Tripfield. A mine field played by ear.",
                                            "SPEAK Small board, eight by eight, with ten mines."));

  key("Return");
  // A game five seconds old, less the four the report takes off: its time is heard in the
  // first minute however long a loaded machine takes to load it and reach the report.
  std::ofstream(folder.Path() / SavedGameFileName)
      << MineColumnGame(static_cast<float>(SecondsOfDay() - 5));
  key("F11");
  WaitUntilQuiet(daemon);
  std::size_t mark = daemon.Received().size();
  const std::size_t before = daemon.Spoken().size();  // counted before the report can begin
  key("F1");
  ASSERT_TRUE(daemon.WaitForSpoken(before + 5, 15));
  WaitUntilQuiet(daemon);
  const std::vector<std::string> report = since(mark);
  EXPECT_THAT(report, ::testing::ElementsAre(
                          "SPEAK zero", "SPEAK flags placed, mines:", "SPEAK eight",
                          "SPEAK time:", ::testing::MatchesRegex("SPEAK zero minutes .+ seconds")));

  // Alt while the report's first word is held by the daemon.
  daemon.Hold();
  mark = daemon.Received().size();
  const std::size_t said = daemon.Spoken().size();
  key("F1");
  ASSERT_TRUE(daemon.WaitForSpoken(said + 1, 15));
  ASSERT_TRUE(RunCommand(Xdotool("key --delay 0 Alt_L")));
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (since(mark).size() < 2 && Clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(20));
  daemon.Release();
  WaitUntilQuiet(daemon);
  const std::vector<std::string> cut = since(mark);
  EXPECT_THAT(cut, ::testing::ElementsAre("SPEAK zero", "CANCEL"));

  std::printf("the daemon received:\n  intro: %s\n  F1: %s\n  F1 then Alt: %s\n",
              ::testing::PrintToString(intro).c_str(), ::testing::PrintToString(report).c_str(),
              ::testing::PrintToString(cut).c_str());
  EXPECT_EQ(WithoutKeyTrace(ReadText(folder.Path() / "game.err")), "");
}

}  // namespace
}  // namespace tripfield::testing
