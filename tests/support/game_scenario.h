#pragma once

#include "game/program.h"
#include "speech/sound_files.h"
#include "tests/support/simulated_world.h"

namespace tripfield::testing {

// The whole program in a simulated world: start it with Run() and read what was heard.
//
//   GameScenario s;
//   s.AllSounds(0.2).KeyAt(2.5, vk::Down).KeyAtNextWait(vk::Enter);
//   s.Run();
//   EXPECT_THAT(s.Started(), ElementsAre("song.wav", "title.wav", ...));
class GameScenario : public SimulatedWorld {
 public:
  GameScenario() { Listen(program.form1); }

  // Every recording the game can ask for, each lasting `seconds`.
  GameScenario& AllSounds(double seconds) {
    for (std::string_view file : PackSoundFiles)
      Sound(std::string(file), seconds);
    return *this;
  }

  // Runs Main until the program ends (the window closes when the keys run out).
  int Run() { return program.Main(); }

  GameState& Game() { return program.game.state; }
  BoardModel& Model() { return program.game.state.model; }

  Program program{platform, device};
};

}  // namespace tripfield::testing
