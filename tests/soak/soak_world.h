#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "tests/support/game_scenario.h"

namespace tripfield::testing {

// What a soak played, summed over its worlds.
struct SoakFigures {
  int worlds = 0;
  int games[3] = {0, 0, 0};  // small, medium, large board
  int wins = 0;
  int losses = 0;
  long keys = 0;
  long checks = 0;  // event pumps at which every invariant was checked
  long sounds = 0;
  int saves = 0;  // F12 pressed during play
  int loads = 0;  // F11 pressed during play
  int closes = 0;
  int caughtFailures = 0;  // statements the game skipped under its failure convention
  std::size_t mostBuffers = 0;
  double virtualHours = 0;

  int Games() const { return games[0] + games[1] + games[2]; }
  void Add(const SoakFigures& other);
  std::string Text() const;
};

// One run of the whole program on the simulated platform, driven by a random key stream that
// follows the program's stage only as far as the player would hear it: every key the game knows
// and others, at the key waits and while sounds play, with Ctrl and Shift now and then; some
// games played by a player who knows where the mines are, so that games are won too. Every
// invariant is checked at every event pump. Everything follows from the seed.
class SoakWorld {
 public:
  SoakWorld(std::uint32_t seed, int keyBudget);

  // Runs the program to its end; throws InvariantBroken on the first broken invariant.
  void Run();
  const SoakFigures& Figures() const { return figures_; }
  // The last keys pressed and the game's turns, for the report of a broken invariant.
  std::string Recent() const;

 private:
  enum class Heard { Intro, Menu, Play, Quit, Legend };

  void Note(std::string what);
  void OnPump();
  void OnSound(const std::string& file, BufferRef buffer);
  std::int16_t NextKey(std::int16_t& shift);
  std::int16_t MenuKey();
  std::int16_t PlayKey(std::int16_t& shift);
  std::int16_t KnowingPlayerKey();
  std::int16_t AnyKey();
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  GameScenario s_;
  std::mt19937 random_;
  SoakFigures figures_;
  int keysLeft_;
  long closeAtPump_ = -1;
  long pumps_ = 0;
  double lastPump_ = 0;
  Heard heard_ = Heard::Intro;
  Heard beforeLegend_ = Heard::Menu;
  int menuTarget_ = 1;
  bool knowingPlayer_ = false;
  std::deque<std::string> recent_;
};

}  // namespace tripfield::testing
