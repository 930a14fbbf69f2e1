#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "assets/pack_texts.h"
#include "platform/file_replace.h"
#include "platform/key_codes.h"
#include "sound/speechd/speechd_device.h"
#include "speech/speaker.h"
#include "tests/speechd/silent_socket.h"
#include "tests/speechd/speechd_daemon.h"
#include "tests/support/simulated_world.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A daemon of the test's own on a loaded machine may take longer than a player's to answer.
SpeechdVoice::Options Patient() {
  SpeechdVoice::Options options;
  options.timing.connect = std::chrono::seconds(10);
  options.timing.reply = std::chrono::seconds(10);
  return options;
}

// The engine and the game's voice on the simulated world, with speech-dispatcher in front of
// its device. The folder holds three of the pack's words, an effect, and a word the player
// replaced with a recording of their own.
class SpokenWorld : public testing::SimulatedWorld, private WindowEvents {
 public:
  explicit SpokenWorld(const testing::SpeechdDaemon& daemon,
                       const SpeechdVoice::Options& options = Patient()) {
    const std::initializer_list<std::string> words = {
        "one.wav", "two.wav",  "three.wav", "1nm.wav",      "nm100.wav",    "wand.wav", "20nm.wav",
        "5nm.wav", "30nm.wav", "8nm.wav",   "wminutes.wav", "wseconds.wav", "wzero.wav"};
    Sounds(words, 0.2);
    Sounds({"own.wav", "bump.wav"}, 0.2);
    std::vector<PackText> texts;
    std::vector<std::string> named(words);
    named.push_back("own.wav");
    for (const std::string& name : named) {
      auto bytes = ReadWholeFile(folder.Path() / name, 1 << 20);
      texts.push_back({name, HashRecording(*bytes), std::string("word ") + name});
    }
    texts.back().hash ^= 1;  // own.wav is no longer the file the pack wrote
    EXPECT_TRUE(ReplaceFileContents(folder.Path() / PackTextsFileName, FormatPackTexts(texts)));

    // The daemon speaks on the real clock: a wait for its end must neither close the idle
    // window nor spin.
    platform.SetIdleLimit(1e9);
    platform.OnPump([](int) { std::this_thread::sleep_for(std::chrono::microseconds(500)); });
    daemon.Use();
    Result<std::unique_ptr<SpeechdVoice>> voice = SpeechdVoice::Open(options);
    EXPECT_TRUE(voice) << voice.reason();
    spoken = std::make_unique<SpeechdDevice>(device, voice ? std::move(voice).value() : nullptr);
    form1 = std::make_unique<Form1>(platform, *spoken, globals);
    globals.AppPath = folder.AppPath();
    Listen(*form1);
    platform.ShowWindow("Orlo Tripfield", 312, 213, *this);
    speaker = std::make_unique<Speaker>(platform, *form1, globals);
  }

  // Files the device behind was asked to play.
  std::vector<std::string> PlayedFromFiles() { return Started(); }

  Globals globals;
  std::unique_ptr<SpeechdDevice> spoken;
  std::unique_ptr<Form1> form1;
  std::unique_ptr<Speaker> speaker;

 private:
  void OnLoad() override { form1->DSInit(); }
  void OnKeyDown(std::int16_t keyCode, std::int16_t shift) override {
    globals.LastShift = shift;
    globals.LastKeyCode = keyCode;
  }
  void OnUnload() override { form1->ShutdownForm1(); }
};

class SpeechdDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(daemon.Ok()) << daemon.Errors(); }
  // Waits, on the real clock, until no slot is speaking; false after a few seconds.
  bool Quiet(std::initializer_list<std::int16_t> slots) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      bool playing = false;
      for (std::int16_t slot : slots)
        playing = playing || world.form1->IsPlaying(slot);
      if (!playing) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  testing::SpeechdDaemon daemon;
  SpokenWorld world{daemon};
};

TEST_F(SpeechdDeviceTest, WordsInARowAreSpokenInOrderAndFilesStillPlay) {
  std::vector<std::int16_t> slots;
  for (const char* file : {"two.wav", "one.wav", "bump.wav", "own.wav", "three.wav"})
    slots.push_back(world.speaker->Play(file));
  for (std::int16_t slot : slots)
    EXPECT_NE(slot, 0);
  ASSERT_TRUE(daemon.WaitForSpoken(3, 10))
      << ::testing::PrintToString(daemon.SpokenTexts()) << daemon.Errors();
  EXPECT_TRUE(Quiet({slots[0], slots[1], slots[4]}));
  EXPECT_THAT(daemon.SpokenTexts(), ElementsAre("word two.wav", "word one.wav", "word three.wav"));
  EXPECT_THAT(world.PlayedFromFiles(), ElementsAre("bump.wav", "own.wav"));
}

TEST_F(SpeechdDeviceTest, AWaitedWordReturnsWhenTheDaemonReportsItsEnd) {
  daemon.Hold();
  std::atomic<bool> released = false;
  std::thread ender([&] {
    daemon.WaitForSpoken(1, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    released = true;
    daemon.Release();
  });
  world.speaker->PlayAndWait("one.wav");
  const bool returnedAfterTheEnd = released;
  ender.join();
  EXPECT_TRUE(returnedAfterTheEnd);
  EXPECT_THAT(daemon.SpokenTexts(), ElementsAre("word one.wav"));
}

TEST_F(SpeechdDeviceTest, ANumberOrATimeIsOneMessageWaitedForAsOne) {
  const struct {
    std::function<void(Speaker&)> say;
    std::string message;
  } rows[] = {
      {[](Speaker& s) { s.SpeakNumber(125); },
       "word 1nm.wav word nm100.wav word wand.wav word 20nm.wav word 5nm.wav"},
      {[](Speaker& s) { s.SpeakTime(38); },
       "word wzero.wav word wminutes.wav word 30nm.wav word 8nm.wav word wseconds.wav"},
  };
  for (const auto& row : rows) {
    testing::SpeechdDaemon fresh;
    ASSERT_TRUE(fresh.Ok()) << fresh.Errors();
    SpokenWorld here(fresh);
    fresh.Hold();
    std::atomic<bool> released = false;
    std::thread ender([&] {
      fresh.WaitForSpoken(1, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      released = true;
      fresh.Release();
    });
    row.say(*here.speaker);
    const bool returnedAfterTheEnd = released;
    ender.join();
    EXPECT_TRUE(returnedAfterTheEnd) << row.message;
    EXPECT_THAT(fresh.SpokenTexts(), ElementsAre(row.message));
    EXPECT_THAT(here.PlayedFromFiles(), ::testing::IsEmpty());
  }
}

TEST_F(SpeechdDeviceTest, AStoppedWordIsNeverSentOrCancelledAloneAndTheQueueGoesOn) {
  // Rows: which of three words queued in a row is deleted, as a menu move deletes its item,
  // and what is then heard. The first is being spoken, the others wait.
  const struct {
    int deleted;
    std::vector<std::string> afterwards;  // the words begun after the first
  } cases[] = {
      {0, {"word two.wav", "word three.wav"}},
      {1, {"word three.wav"}},
  };
  for (const auto& c : cases) {
    testing::SpeechdDaemon fresh;
    ASSERT_TRUE(fresh.Ok()) << fresh.Errors();
    SpokenWorld here(fresh);
    fresh.Hold();
    std::int16_t slots[] = {here.speaker->Play("one.wav"), here.speaker->Play("two.wav"),
                            here.speaker->Play("three.wav")};
    ASSERT_TRUE(fresh.WaitForSpoken(1, 10));
    here.form1->DeleteSound(slots[c.deleted]);  // clears the slot number it is given
    for (std::int16_t slot : slots) {
      if (slot != 0) {
        EXPECT_TRUE(here.form1->IsPlaying(slot)) << c.deleted << " slot " << slot;
      }
    }
    fresh.Release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (here.form1->IsPlaying(slots[2]) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    auto texts = fresh.SpokenTexts();
    ASSERT_GE(texts.size(), 1u);
    EXPECT_EQ(texts.front(), "word one.wav");
    EXPECT_THAT(std::vector(texts.begin() + 1, texts.end()), ElementsAreArray(c.afterwards))
        << c.deleted;
  }
}

TEST_F(SpeechdDeviceTest, AltEndsAWaitedWordAtOnce) {
  daemon.Hold();
  world.KeyAt(0.5, vk::Alt, AltBit);
  world.speaker->PlayAndWait("one.wav");  // would wait while the hold lasts
  // The next word is spoken while the hold still lasts: the first was cancelled.
  world.speaker->Play("two.wav");
  EXPECT_TRUE(daemon.WaitForLast("word two.wav", 10));
  auto texts = daemon.SpokenTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "word two.wav");
  EXPECT_LE(texts.size(), 2u);
}

TEST_F(SpeechdDeviceTest, TheEnginesStopCancelsTheWordTheDaemonIsSpeaking) {
  daemon.Hold();
  const std::int16_t slot = world.speaker->Play("one.wav");
  ASSERT_TRUE(daemon.WaitForLast("word one.wav", 10));
  world.form1->StopPlay(slot);
  EXPECT_FALSE(world.form1->IsPlaying(slot));
  // The daemon holds at most the word it speaks: the next begins, under the hold, only once the
  // first was cancelled there.
  world.speaker->Play("two.wav");
  EXPECT_TRUE(daemon.WaitForLast("word two.wav", 10));
}

TEST_F(SpeechdDeviceTest, ALostDaemonLeavesTheWordsToTheirFiles) {
  daemon.Stop();
  const std::int16_t slot = world.speaker->Play("one.wav");
  EXPECT_NE(slot, 0);
  EXPECT_THAT(world.PlayedFromFiles(), ElementsAre("one.wav"));
}

TEST_F(SpeechdDeviceTest, ADaemonGoneInTheMiddleOfAWordEndsItAndTheNextPlaysItsFile) {
  daemon.Hold();
  const std::int16_t slot = world.speaker->Play("one.wav");
  ASSERT_TRUE(daemon.WaitForLast("word one.wav", 10));
  daemon.Stop();
  EXPECT_TRUE(Quiet({slot}));  // no end event will come
  world.speaker->PlayAndWait("two.wav");
  EXPECT_THAT(world.PlayedFromFiles(), ElementsAre("two.wav"));
}

TEST(SpeechdDeviceLoss, ADaemonThatStopsAnsweringIsLostItsWaitedWordEndsAndTheNextPlaysItsFile) {
  testing::SpeechdDaemon daemon;
  ASSERT_TRUE(daemon.Ok()) << daemon.Errors();
  SpeechdVoice::Options options = Patient();
  options.timing.reply = std::chrono::seconds(2);
  options.timing.probe = std::chrono::milliseconds(500);
  SpokenWorld world(daemon, options);
  daemon.Hold();
  // Only if the loss went unseen: the waits turn every 5 ms of the world's clock, so this comes
  // some twenty seconds later on the real one.
  world.KeyAt(200, vk::Alt, AltBit);
  std::thread freezer([&] {
    if (daemon.WaitForSpoken(1, 10)) daemon.Freeze();
  });
  const auto start = std::chrono::steady_clock::now();
  world.speaker->PlayAndWait("one.wav");
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  freezer.join();
  std::printf("a word waited for ended %.2f s after it was said to a daemon that stopped\n",
              waited);
  EXPECT_NE(world.globals.LastKeyCode, vk::Alt) << "the wait ended by Alt, after " << waited;
  world.speaker->PlayAndWait("two.wav");
  EXPECT_THAT(world.PlayedFromFiles(), ElementsAre("two.wav"));
  EXPECT_THAT(daemon.SpokenTexts(), ElementsAre("word one.wav"));
}

// The player's voice is set on each connection before its first word.
TEST(SpeechdDeviceLoss, ADaemonStartedAgainOnTheSameSocketSpeaksTheFirstWordAfterItAnswers) {
  testing::SpeechdDaemon daemon(testing::SpeechdDaemon::Module::Recorder,
                                testing::SpeechdDaemon::Output::Null,
                                testing::SpeechdDaemon::Log::Protocol);
  ASSERT_TRUE(daemon.Ok()) << daemon.Errors();
  SpeechdVoice::Options options = Patient();
  options.reconnectEvery = std::chrono::milliseconds(500);
  options.settings.rate = 30;
  options.settings.pitch = -10;
  options.settings.volume = 50;
  options.settings.language = "en";
  SpokenWorld world(daemon, options);
  world.speaker->PlayAndWait("one.wav");
  const std::vector<std::string> first = daemon.Received();
  daemon.Stop();
  world.speaker->PlayAndWait("two.wav");  // lost: its recording
  ASSERT_TRUE(daemon.Restart()) << daemon.Errors();
  // Each word is said through the daemon or played from its file, and none is lost: once a
  // connection is made on the side, the next word is spoken.
  int played = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (daemon.SpokenTexts().size() < 2 && std::chrono::steady_clock::now() < deadline) {
    world.speaker->PlayAndWait("three.wav");
    ++played;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_THAT(daemon.SpokenTexts(), ElementsAre("word one.wav", "word three.wav"));
  std::vector<std::string> fromFiles(1, "two.wav");
  fromFiles.insert(fromFiles.end(), static_cast<std::size_t>(played - 1), "three.wav");
  EXPECT_THAT(world.PlayedFromFiles(), ElementsAreArray(fromFiles));
  std::printf("words played from their files before the daemon spoke again: %d\n", played - 1);

  // In the order Orca sets them.
  const std::vector<std::string> voice = {"SET RATE 30", "SET PITCH -10", "SET VOLUME 50",
                                          "SET LANGUAGE en"};
  std::vector<std::string> heard = voice;
  heard.push_back("SPEAK word one.wav");
  EXPECT_THAT(first, ElementsAreArray(heard));
  heard = voice;
  heard.push_back("SPEAK word three.wav");
  const std::vector<std::string> all = daemon.Received();
  ASSERT_GE(all.size(), heard.size());
  EXPECT_THAT(std::vector(all.end() - static_cast<std::ptrdiff_t>(heard.size()), all.end()),
              ElementsAreArray(heard));
}

// eSpeak NG as on a player's desktop, to either null output: a word deleted as it is said makes
// way, each word's beginning is reported in the order said, and a waited-for word returns on
// its end. Nothing falls back to the files.
TEST(SpeechdDeviceEspeakNg, WordsBeginInOrderAndAWaitedWordReturnsOnItsEnd) {
  using Output = testing::SpeechdDaemon::Output;
  for (const Output output : {Output::Null, Output::PacedNull}) {
    SCOPED_TRACE(output == Output::Null ? "libao null" : "PulseAudio null sink");
    testing::SpeechdDaemon daemon(testing::SpeechdDaemon::Module::EspeakNg, output);
    ASSERT_TRUE(daemon.Ok()) << daemon.Errors();
    SpokenWorld world(daemon);
    std::mutex mutex;
    std::vector<std::size_t> begun;
    world.spoken->Voice().SetBeginObserver([&](std::size_t message, auto) {
      std::lock_guard lock(mutex);
      begun.push_back(message);
    });
    auto begunCount = [&] {
      std::lock_guard lock(mutex);
      return begun.size();
    };
    std::int16_t first = world.speaker->Play("one.wav");
    const std::int16_t second = world.speaker->Play("two.wav");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (begunCount() == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    world.form1->DeleteSound(first);
    const auto waited = std::chrono::steady_clock::now();
    world.speaker->PlayAndWait("three.wav");
    // A word of three syllables takes that long in real time, however slow the machine.
    if (output == Output::PacedNull) {
      EXPECT_GE(std::chrono::steady_clock::now() - waited, std::chrono::milliseconds(300));
    }
    EXPECT_FALSE(world.form1->IsPlaying(second));
    {
      std::lock_guard lock(mutex);
      EXPECT_EQ(begun.size(), 3u) << ::testing::PrintToString(begun);
      EXPECT_TRUE(std::is_sorted(begun.begin(), begun.end()));
    }
    world.spoken->Voice().SetBeginObserver({});
    EXPECT_THAT(world.PlayedFromFiles(), ::testing::IsEmpty());
  }
}

TEST(SpeechdDeviceOpen, WithoutAnAnsweringDaemonSaysSoOnceInTimeAndGivesNoDevice) {
  using std::chrono::milliseconds;
  testing::TempFolder folder;
  testing::SilentSocket silent;
  ASSERT_TRUE(silent.Ok());
  const struct {
    const char* name;
    std::string address;
    std::optional<milliseconds> stopAfter;  // when the program is asked to end
    const char* why;                        // in the line; none when nothing is said
  } rows[] = {
      {"no socket", "unix_socket:" + (folder.Path() / "none.sock").string(), {}, "connect"},
      {"a socket that never answers", silent.Address(), {}, "no answer within 1.0 s"},
      {"ended while it waits", silent.Address(), milliseconds(100), nullptr},
  };
  setenv("SPEECHD_CMD", "/bin/false", 1);  // nor may the library start a daemon
  for (const auto& row : rows) {
    setenv("SPEECHD_ADDRESS", row.address.c_str(), 1);
    VirtualClock clock;
    SimulatedDevice inner(clock);
    SpeechdVoice::Options options;
    const auto start = std::chrono::steady_clock::now();
    if (row.stopAfter) {
      options.stop = [&] { return std::chrono::steady_clock::now() - start >= *row.stopAfter; };
    }
    ::testing::internal::CaptureStderr();
    auto device = SpeechdDevice::Open(inner, options);
    const std::string output = ::testing::internal::GetCapturedStderr();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: no device after %.3f s\n", row.name, seconds);
    EXPECT_EQ(device, nullptr) << row.name;
    EXPECT_LT(seconds, 5.0) << row.name;  // the deadline is 1 s; a hang is what this catches
    if (row.why == nullptr) {
      EXPECT_EQ(output, "") << row.name;
      continue;
    }
    EXPECT_THAT(output, ::testing::StartsWith("tripfield: speech-dispatcher cannot be reached"))
        << row.name;
    EXPECT_THAT(output, ::testing::HasSubstr(row.why)) << row.name;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
  unsetenv("SPEECHD_CMD");
}

}  // namespace
}  // namespace tripfield
