// The settings file's life through the whole program: none until a key of the game's own is
// used, then every change kept; applied at start; and what a player's machine may put in its
// place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/settings_file.h"
#include "platform/key_codes.h"
#include "tests/support/game_scenario.h"
#include "tests/support/text_file.h"
#include "tests/support/unprivileged_run.h"

namespace tripfield {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::GameScenario;
using testing::Heard;

struct Key {
  std::int16_t code;
  std::int16_t shift = 0;
};

// The player's settings folder inside the scenario's own.
fs::path Folder(const GameScenario& s) {
  return s.folder.Path() / "config" / "orlo-tripfield";
}

// What is written on stderr while `run` runs. Not gtest's capture: it first flushes every
// stream, and so waits forever for the one libspeechd's reader thread holds while it reads.
std::string StderrOf(const std::function<void()>& run) {
  std::fflush(stderr);
  char path[] = "/tmp/tripfield-stderr-XXXXXX";
  const int file = mkstemp(path);
  const int saved = dup(STDERR_FILENO);
  dup2(file, STDERR_FILENO);
  run();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(file);
  std::string text = testing::ReadText(path);
  unlink(path);
  return text;
}

// The first (small) game with its keys, the settings found in the scenario's folder applied at
// start; answers what was said on stderr meanwhile.
std::string Play(GameScenario& s, std::initializer_list<Key> keys) {
  s.AllSounds(0.2).KeyAtNextWait(vk::Enter);
  for (const Key& key : keys)
    s.KeyAtNextWait(key.code, key.shift);
  return StderrOf([&] {
    s.program.game.UseSettings(LoadSettings(Folder(s).string() + "/"), SpeechSource::Recordings);
    s.Run();
  });
}

// The game's own lines on stderr.
std::vector<std::string> GameLines(const std::string& err) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = err.find('\n', at)) != std::string::npos; at = end + 1) {
    if (err.compare(at, 11, "tripfield: ") == 0) lines.push_back(err.substr(at, end - at));
  }
  return lines;
}

const Heard* Song(const GameScenario& s) {
  return s.FirstStart(std::string(SongSound));
}

TEST(SettingsFile, NoneUntilAKeyOfTheGamesOwnThenEveryChangeIsKept) {
  {
    GameScenario s;
    EXPECT_THAT(GameLines(Play(s, {{vk::Function(2)}, {vk::Function(4)}, {vk::Function(5)}})),
                ElementsAre());
    EXPECT_FALSE(fs::exists(Folder(s).parent_path())) << "the old keys made a file";
  }
  GameScenario s;
  std::string before;
  s.WhenStarted(std::string(SpatialOnSound),
                [&] { before = testing::ReadText(Folder(s) / SettingsFileName); });
  EXPECT_THAT(GameLines(Play(s, {{vk::Function(2)}, {vk::Function(8)}, {vk::Function(5)}})),
              ElementsAre());
  // The style chosen before the first new key is kept with it; F5 after it rewrites the file.
  EXPECT_EQ(before, FormatSettings({.WordMode = true, .MusicStep = -1}));
  EXPECT_EQ(testing::ReadText(Folder(s) / SettingsFileName),
            FormatSettings({.WordMode = true, .SpatialSound = true, .MusicStep = -1}));
}

TEST(SettingsFile, ASongThatCannotPlayIsNotKeptAsTheMusicTurnedOff) {
  // F4 turns the music on where it cannot start: the player's choice, not the silence, is kept.
  for (const std::initializer_list<std::int16_t> keys :
       {std::initializer_list<std::int16_t>{vk::Function(8)}, {vk::Function(4), vk::Function(8)}}) {
    GameScenario s;
    s.AllSounds(0.2).KeyAtNextWait(vk::Enter);
    for (std::int16_t key : keys)
      s.KeyAtNextWait(key);
    fs::remove(s.folder.Path() / SongSound);
    StderrOf([&] {
      s.program.game.UseSettings(LoadSettings(Folder(s).string() + "/"), SpeechSource::Recordings);
      s.Run();
    });
    EXPECT_EQ(testing::ReadText(Folder(s) / SettingsFileName), FormatSettings({.MusicStep = -1}));
  }
}

TEST(SettingsFile, WhatIsKeptIsAppliedAtStart) {
  GameScenario s;
  fs::create_directories(Folder(s));
  const PlayerSettings kept{.WordMode = true,
                            .Music = false,
                            .SpatialSound = true,
                            .Rate = SpeechRate::Fast,
                            .MusicStep = -2,
                            .SoundStep = -3,
                            .NoGuessBoards = true,
                            .Clearing = QuickClearing::CountOnly};
  std::ofstream(Folder(s) / SettingsFileName) << FormatSettings(kept);
  // F1 is heard at the chosen level, F4 starts the music at its own, 6 dB down.
  EXPECT_THAT(GameLines(Play(s, {{vk::Function(1)}, {vk::Function(4)}})), ElementsAre());
  const Heard* song = Song(s);
  ASSERT_NE(song, nullptr);
  EXPECT_GT(song->time, 4.0) << "the music played in the intro";
  EXPECT_EQ(song->volume, -1800 - 600);
  EXPECT_EQ(s.FirstStart(std::string(TitleSound))->volume, -900);
  EXPECT_EQ(s.FirstStart(std::string(FlagsPlacedSound))->volume, -900);
  EXPECT_TRUE(s.Game().WordMode);
  EXPECT_TRUE(s.Game().SpatialSound);
  EXPECT_EQ(s.Game().Rate, SpeechRate::Fast);
  EXPECT_TRUE(s.Game().NoGuessBoards);
  EXPECT_EQ(s.Game().Clearing, QuickClearing::CountOnly);
  PlayerSettings now = kept;
  now.Music = true;
  EXPECT_EQ(testing::ReadText(Folder(s) / SettingsFileName), FormatSettings(now));
}

TEST(SettingsFile, WhatCannotBeUsedGivesTheUsualGameAndOneLineAndStaysUntilAChange) {
  if (testing::RanAsUnprivilegedUser()) return;
  enum class At { File, Folder, Fifo, Unreadable };
  const struct {
    const char* name;
    std::string bytes;
    At at = At::File;
  } cases[] = {
      {"a value out of range", "style = words\nmusic_volume = 12\n"},
      {"an unknown name", "music = off\nvolume = 3\n"},
      {"hostile bytes", std::string("music = off\n\0\xff\x1b[2J\n", 19)},
      {"a folder", "", At::Folder},
      {"a named pipe with no writer", "", At::Fifo},  // must not block the game
      {"a good file the player may not read", "style = words\n", At::Unreadable},
  };
  for (const auto& c : cases) {
    GameScenario s;
    const fs::path file = Folder(s) / SettingsFileName;
    fs::create_directories(Folder(s));
    if (c.at == At::Folder) fs::create_directory(file);
    if (c.at == At::Fifo) {
      ASSERT_EQ(mkfifo(file.c_str(), 0644), 0) << c.name;
    }
    if (c.at == At::File || c.at == At::Unreadable) std::ofstream(file) << c.bytes;
    if (c.at == At::Unreadable) fs::permissions(file, fs::perms::none);
    // Moves, a look and the reveal change no setting.
    const std::vector<std::string> lines =
        GameLines(Play(s, {{vk::Right}, {vk::Letter('A')}, {vk::Enter}}));
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_THAT(lines[0], ::testing::HasSubstr("playing with the usual settings")) << c.name;
    ASSERT_NE(Song(s), nullptr) << c.name;
    EXPECT_EQ(Song(s)->volume, -1000) << c.name;
    EXPECT_FALSE(s.Game().WordMode) << c.name;
    const fs::file_type type = fs::symlink_status(file).type();
    if (c.at == At::Unreadable) fs::permissions(file, fs::perms::owner_read);
    if (c.at == At::Folder) {
      EXPECT_EQ(type, fs::file_type::directory) << c.name;
    } else if (c.at == At::Fifo) {
      EXPECT_EQ(type, fs::file_type::fifo) << c.name;
    } else {
      EXPECT_EQ(testing::ReadText(file), c.bytes) << c.name << ": rewritten without a change";
    }
  }
  // The first change replaces a damaged file with the settings in play.
  GameScenario s;
  fs::create_directories(Folder(s));
  std::ofstream(Folder(s) / SettingsFileName) << "music_volume = 12\n";
  EXPECT_EQ(GameLines(Play(s, {{vk::Function(2)}})).size(), 1u);
  EXPECT_EQ(testing::ReadText(Folder(s) / SettingsFileName), FormatSettings({.WordMode = true}));
}

TEST(SettingsFile, AFolderThatCannotBeWrittenLeavesTheGameAsItWasAndSaysSoOnce) {
  if (testing::RanAsUnprivilegedUser()) return;
  GameScenario s;
  fs::create_directories(Folder(s));
  fs::permissions(Folder(s), fs::perms::owner_read | fs::perms::owner_exec);
  const std::vector<std::string> lines =
      GameLines(Play(s, {{vk::Function(8)}, {vk::Function(8), ShiftBit}, {vk::Function(10)}}));
  fs::permissions(Folder(s), fs::perms::owner_all);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], ::testing::HasSubstr("the settings are not kept"));
  EXPECT_TRUE(fs::is_empty(Folder(s)));
  EXPECT_THAT(s.StartedAfterGreeting(),
              ElementsAre(MusicQuieterSound, SoundQuieterSound, ClearingQuarterSound));
  EXPECT_EQ(s.Game().MusicStep, -1);
  EXPECT_EQ(s.Game().SoundStep, -1);
}

}  // namespace
}  // namespace tripfield
