// F6 and F7 with the words spoken by speech-dispatcher: the game and the daemon of a test's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "assets/pack_texts.h"
#include "game/program.h"
#include "platform/file_replace.h"
#include "platform/key_codes.h"
#include "sound/speechd/speechd_device.h"
#include "speech/sound_files.h"
#include "tests/speechd/speechd_daemon.h"
#include "tests/support/simulated_world.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Every recording of the pack in `folder`, listed with a text that names it and `tag`.
void Pack(testing::SimulatedWorld& world, const std::string& folder, const std::string& tag) {
  std::filesystem::create_directories(world.folder.Path() / folder);
  std::vector<PackText> texts;
  for (std::string_view name : PackSoundFiles) {
    const std::filesystem::path file = world.folder.Path() / folder / name;
    world.Sound(folder + std::string(name), 0.05);
    const auto bytes = ReadWholeFile(file, 1 << 20);
    ASSERT_TRUE(bytes);
    texts.push_back({std::string(name), HashRecording(*bytes), tag + " " + std::string(name)});
  }
  ASSERT_TRUE(ReplaceFileContents(world.folder.Path() / folder / PackTextsFileName,
                                  FormatPackTexts(texts)));
}

TEST(DispatcherSpeed, F7AndF6StepTheDaemonsRateUpFromThePlayersOwnAndNotTheRecordings) {
  testing::SpeechdDaemon daemon;
  ASSERT_TRUE(daemon.Ok()) << daemon.Errors();
  testing::SimulatedWorld world;
  Pack(world, "", "said");
  Pack(world, "fast/", "fast");
  Pack(world, "fastest/", "fastest");
  // The daemon speaks on the real clock: a wait for its end must not spin.
  world.platform.OnPump([](int) { std::this_thread::sleep_for(std::chrono::microseconds(500)); });
  daemon.Use();
  SpeechdVoice::Options options;
  options.settings.rate = 50;  // the player's own, from their screen reader
  options.timing.connect = std::chrono::seconds(10);
  options.timing.reply = std::chrono::seconds(10);
  Result<std::unique_ptr<SpeechdVoice>> voice = SpeechdVoice::Open(options);
  ASSERT_TRUE(voice) << voice.reason();
  SpeechdDevice device(world.device, std::move(*voice));
  Program program(world.platform, device);
  world.Listen(program.form1);
  // As the game's start-up wires it.
  program.speaker.SpeakRatesThrough(
      [&device](SpeechRate rate) { device.Voice().SetFaster(static_cast<int>(rate)); });
  world.KeysAtNextWaits({vk::Enter, vk::Function(7), vk::Function(7), vk::Function(7),
                         vk::Function(6), vk::Function(6)});
  program.Main();

  std::vector<std::pair<std::string, int>> speeds;
  const std::vector<std::string> texts = daemon.SpokenTexts();
  const std::vector<testing::SpeechdDaemon::Voice> voices = daemon.SpokenVoices();
  ASSERT_EQ(texts.size(), voices.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].find("wspeed") != std::string::npos) speeds.emplace_back(texts[i], voices[i].rate);
  }
  // Each step is 30 up, and no further than the daemon's 100.
  EXPECT_THAT(speeds,
              ElementsAre(Pair("said wspeedfast.wav", 80), Pair("said wspeedfastest.wav", 100),
                          Pair("said wspeedfast.wav", 80), Pair("said wspeednormal.wav", 50)));
  EXPECT_EQ(program.game.state.Rate, SpeechRate::Normal);
}

}  // namespace
}  // namespace tripfield
