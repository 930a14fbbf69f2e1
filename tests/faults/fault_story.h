#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/game_scenario.h"

namespace tripfield::testing {

// One story of play told to the whole program under a fault: a small game with a reveal, a
// mark, a save, a load, the legend and the status report, a confirmed quit, then the menu's
// exit. At every event pump the board and slot invariants are checked; the outcome says what
// the program did.
struct StoryOutcome {
  int exitCode = -1;
  bool unloaded = false;
  bool gamePlayed = false;   // a small game was begun and the quit brought the menu back
  bool saveWritten = false;  // savegame.dat holds a game that loads
  std::size_t buffersLeft = 0;
  std::vector<std::string> boxes;
  std::string broken;  // the first broken invariant, if any
};

// `prepare` sets up the fault on the fresh world before the program starts.
StoryOutcome TellStory(const std::function<void(GameScenario&)>& prepare);

// The boxes the program may show under a fault: the device set-up's, and the load failure of a
// sound the game asks for.
bool ExpectedBox(const std::string& text);

}  // namespace tripfield::testing
