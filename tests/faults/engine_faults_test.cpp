// The whole program on the simulated platform under the faults a player's machine can have: no
// sound card, sound files missing or damaged, device calls that fail. Whatever the fault, the
// game is played to its end, nothing is lost, only the expected boxes appear, and every buffer
// is released.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/file_replace.h"
#include "speech/sound_files.h"
#include "tests/faults/fault_story.h"
#include "tests/support/wave_writer.h"

namespace tripfield::testing {
namespace {

namespace fs = std::filesystem;

// Every recording the game asks for, damaged in one way.
using Damage = std::function<void(const fs::path& file)>;

void WriteText(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ToneBytes(const ToneSpec& spec) {
  TempFolder scratch;
  WriteTone(scratch.Path() / "tone.wav", spec);
  return ReadWholeFile(scratch.Path() / "tone.wav", 1 << 20).value();
}

struct FaultCase {
  const char* name;
  std::function<void(GameScenario&)> prepare;
  bool boxes = true;  // the player is told, once per sound that fails to load
};

void DamageEverySound(GameScenario& s, const Damage& damage) {
  for (std::string_view file : PackSoundFiles)
    damage(s.folder.Path() / std::string(file));
}

std::vector<FaultCase> Faults() {
  const std::string tone = ToneBytes({.seconds = 0.05});
  std::vector<FaultCase> faults = {
      {"no sound card",
       [](GameScenario& s) {
         s.AllSounds(0.01);
         s.device.RemoveSoundCard();
       }},
      {"every sound file missing", [](GameScenario&) {}},
      {"empty files",
       [](GameScenario& s) { DamageEverySound(s, [](const fs::path& f) { WriteText(f, ""); }); }},
      {"only the header",
       [tone](GameScenario& s) {
         DamageEverySound(s, [&](const fs::path& f) { WriteText(f, tone.substr(0, 44)); });
       }},
      {"cut short",
       [tone](GameScenario& s) {
         DamageEverySound(
             s, [&](const fs::path& f) { WriteText(f, tone.substr(0, tone.size() / 2)); });
       }},
      {"text, not a wave",
       [](GameScenario& s) {
         DamageEverySound(s, [](const fs::path& f) { WriteText(f, "not a wave file\n"); });
       }},
      {"a header that claims a huge sound",
       [tone](GameScenario& s) {
         std::string huge = tone;
         for (std::size_t at : {std::size_t(4), std::size_t(40)}) {
           for (std::size_t i = 0; i < 4; ++i)
             huge[at + i] = '\x7f';
         }
         DamageEverySound(s, [&](const fs::path& f) { WriteText(f, huge); });
       }},
      {"three channels",
       [](GameScenario& s) {
         DamageEverySound(
             s, [](const fs::path& f) { WriteTone(f, {.seconds = 0.01, .channels = 3}); });
       }},
      {"folders in place of files",
       [](GameScenario& s) {
         DamageEverySound(s, [](const fs::path& f) { fs::create_directory(f); });
       }},
      // As root the files stay readable and the game plays them.
      {"unreadable files",
       [tone](GameScenario& s) {
         DamageEverySound(s, [&](const fs::path& f) {
           WriteText(f, tone);
           fs::permissions(f, fs::perms::none);
         });
       },
       geteuid() != 0},
  };
  // Each device call failing every time it is made, one at a time.
  for (const char* call :
       {"CreateSoundBufferFromFile", "DuplicateSoundBuffer", "Play", "Stop", "SetVolume", "SetPan",
        "SetFrequency", "SetCurrentPosition", "GetStatus", "CreateSoundBuffer", "SetFormat",
        "GetDirectSound3DListener", "SetCooperativeLevel", "CreateRoot"}) {
    faults.push_back({call,
                      [call](GameScenario& s) {
                        s.AllSounds(0.01);
                        s.device.FailCall(call);
                      },
                      false});
  }
  return faults;
}

TEST(Faults, EveryFaultOfSoundStillPlaysTheGameToItsEndAndReleasesEverything) {
  int tried = 0;
  for (const FaultCase& fault : Faults()) {
    SCOPED_TRACE(fault.name);
    const StoryOutcome outcome = TellStory(fault.prepare);
    EXPECT_EQ(outcome.broken, "");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.unloaded);
    EXPECT_TRUE(outcome.gamePlayed);
    EXPECT_TRUE(outcome.saveWritten) << "the save was lost";
    EXPECT_EQ(outcome.buffersLeft, 0u);
    if (fault.boxes) {
      EXPECT_FALSE(outcome.boxes.empty());
    }
    for (const std::string& box : outcome.boxes)
      EXPECT_TRUE(ExpectedBox(box)) << box;
    ++tried;
  }
  std::printf("faults: %d sound faults tried, the game played to its end under each\n", tried);
}

// The decoder opens only regular files: opening a FIFO waits for a writer that never comes,
// and the game would freeze in its intro. The child is given five seconds.
TEST(Faults, AFifoNamedLikeASoundDoesNotFreezeTheGame) {
  EXPECT_EXIT(
      {
        alarm(5);
        const StoryOutcome outcome = TellStory([](GameScenario& s) {
          s.AllSounds(0.01);
          fs::remove(s.folder.Path() / "title.wav");
          mkfifo((s.folder.Path() / "title.wav").c_str(), 0644);
        });
        _exit(outcome.exitCode == 0 && outcome.gamePlayed ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tripfield::testing
