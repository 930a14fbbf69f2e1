// What the game does beside a box no screen reader reads: the error sound from its slot, and the
// box's text said through speech-dispatcher without the box ever waiting on the daemon.

#include "game/box_voice.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "sound/speechd/speechd_box_voice.h"
#include "tests/speechd/speechd_daemon.h"
#include "tests/support/speech_world.h"

namespace tripfield {
namespace {

using Clock = std::chrono::steady_clock;

// Differs from the second text used below by one digit, so a wait for one cannot be met by the
// other.
const std::string BoxText = "Error opening file MENU1.WAV";

TEST(BoxVoice, ReplaysTheLoadedErrorSoundFromItsSlotAndHandsOnTheText) {
  const struct {
    const char* name;
    bool loaded;
    bool stillPlaying;
  } cases[] = {
      {"loaded, ended", true, false},
      {"loaded, still playing", true, true},
      {"never played", false, false},
  };
  for (const auto& c : cases) {
    testing::SpeechWorld world;
    world.Sound("error.wav", 0.5);
    if (c.loaded) {
      world.form1.PlaySound("error.wav", 0, -1, 0, 0, 0);
      // The sound lasts 0.5 s: after 0.2 s it is still playing, after 1.0 s it has ended.
      world.clock.Advance(c.stillPlaying ? 0.2 : 1.0);
    }
    // A copy taken before the box, to show later that the replay loaded nothing into any slot.
    const auto slots = world.form1.state.SlotFile;
    const int filesRead = world.device.FilesRead();
    const std::size_t mark = world.Mark();
    std::vector<std::string> said;
    // BoxVoice gives back a callable, which is run at once; the lambda stands in for the speech
    // and records what it is handed.
    BoxVoice(world.form1, [&](const std::string& text) { said.push_back(text); })(BoxText);

    EXPECT_EQ(said, std::vector<std::string>{BoxText}) << c.name;
    const testing::Heard* again = world.FirstStart("error.wav", mark);
    // A sound that was never loaded is not fetched for the box: no start is heard, but the text is
    // still handed on.
    EXPECT_EQ(again != nullptr, c.loaded) << c.name;
    if (again != nullptr) {
      EXPECT_EQ(world.form1.state.SlotFile[static_cast<std::size_t>(again->slot)], "ERROR.WAV");
      EXPECT_TRUE(world.form1.IsPlaying(again->slot));
      // Tells a restart from a sound that merely went on. Played from the beginning, it lasts 0.5
      // s and is still heard after 0.4 s; continued from 0.2 s, it would have ended after 0.3 s.
      world.clock.Advance(0.4);
      EXPECT_TRUE(world.form1.IsPlaying(again->slot)) << c.name << ": not from its beginning";
    }
    EXPECT_EQ(world.form1.state.SlotFile, slots) << c.name;
    EXPECT_EQ(world.device.FilesRead(), filesRead) << c.name;
    EXPECT_TRUE(world.Boxes().empty()) << c.name;
  }
}

// Counts directory entries, so "." and ".." and the descriptor of the listing itself are included.
// The extra is the same each time, which makes only the difference between two counts meaningful.
std::size_t OpenDescriptors() {
  std::size_t count = 0;
  if (DIR* folder = opendir("/proc/self/fd")) {
    while (readdir(folder) != nullptr)
      ++count;
    closedir(folder);
  }
  return count;
}

TEST(SpeechdBoxVoice, OnTheGamesConnectionTheTextIsSaidThereAndNoOtherIsOpened) {
  testing::SpeechdDaemon daemon;
  ASSERT_TRUE(daemon.Ok()) << daemon.Errors();
  // Comes before Open, so that the connection goes to this test's daemon.
  daemon.Use();
  Result<std::unique_ptr<SpeechdVoice>> gameVoice = SpeechdVoice::Open();
  ASSERT_TRUE(gameVoice) << gameVoice.reason();
  SpeechdBoxVoice voice(gameVoice->get());
  // Counted once the game's connection is open, so a second connection by the box would raise the
  // later count.
  const std::size_t descriptors = OpenDescriptors();
  voice.Say(BoxText);
  EXPECT_TRUE(daemon.WaitForLast(BoxText, 10));
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST(SpeechdBoxVoice, OnItsOwnConnectionEachBoxCutsTheLastOnesTextShort) {
  testing::SpeechdDaemon daemon;
  ASSERT_TRUE(daemon.Ok()) << daemon.Errors();
  daemon.Use();
  // Held, a message is spoken until it is cancelled: the second is begun only if the first is.
  daemon.Hold();
  // With no voice of the game to share, the box has to open a connection itself.
  SpeechdBoxVoice voice(nullptr);
  voice.Say(BoxText);
  // The first text must have begun before the second is sent, or the test could not show that a
  // text being spoken is cut short.
  ASSERT_TRUE(daemon.WaitForLast(BoxText, 10)) << daemon.Errors();
  voice.Say("Error opening file MENU2.WAV");
  EXPECT_TRUE(daemon.WaitForLast("Error opening file MENU2.WAV", 10));
  EXPECT_EQ(daemon.SpokenTexts().size(), 2u);
}

// A daemon stuck while it starts: the socket takes the connection and never answers.
TEST(SpeechdBoxVoice, ADaemonThatNeverAnswersHoldsUpNeitherTheBoxNorTheEnd) {
  // In this style the child runs the test binary afresh and repeats the lines down to EXPECT_EXIT,
  // so it listens on a socket of its own instead of inheriting threads in an unknown state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::TempFolder folder;
  const std::string path = (folder.Path() / "silent.sock").string();
  const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less leaves room for the ending NUL that strcpy writes into the fixed-size array.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The kernel completes connections up to the backlog without an accept, so the client gets
  // through and then hears nothing.
  ASSERT_EQ(listen(silent, 8), 0);
  // The child checks the times itself and exits with 0 only if each box took under 2 s and the end
  // under 5 s. Death by the alarm's signal is no exit with code 0, so it fails the case too.
  EXPECT_EXIT(
      {
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + path).c_str(), 1);
        setenv("SPEECHD_CMD", "/bin/false", 1);
        // A call that waits on the daemon would wait for ever: the alarm ends the child then.
        alarm(20);
        const auto seconds = [](Clock::time_point since) {
          return std::chrono::duration<double>(Clock::now() - since).count();
        };
        std::optional<SpeechdBoxVoice> voice(std::in_place, nullptr);
        Clock::time_point start = Clock::now();
        voice->Say(BoxText);
        double box = seconds(start);
        // Connected, and waiting for an answer that never comes.
        const int connection = accept(silent, nullptr, nullptr);
        start = Clock::now();
        voice->Say("Error opening file MENU2.WAV");
        box = std::max(box, seconds(start));
        start = Clock::now();
        voice.reset();
        const double end = seconds(start);
        close(connection);
        std::printf("silent daemon: a box waited %.3f s at most, the end %.3f s\n", box, end);
        std::fflush(stdout);
        _exit(box < 2 && end < 5 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  close(silent);
}

}  // namespace
}  // namespace tripfield
