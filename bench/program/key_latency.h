#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/program/timing_device.h"

namespace tripfield::bench {

// A key and the sound the program answers it with.
struct KeyAndAnswer {
  SDL_Keycode sym;
  SDL_Scancode scancode;
  std::string answer;
};

// Pushes key-downs into SDL's queue from a thread of its own, as the display would deliver
// them, and times each until the answering sound's source plays.
class KeyPusher {
 public:
  KeyPusher(TimingDevice& device, std::uint32_t windowId) : device_(device), windowId_(windowId) {}

  // Pushes one key; answers the seconds until `answer` played, or nothing within `timeout`.
  std::optional<double> Press(const KeyAndAnswer& key, std::chrono::milliseconds timeout);
  // `count` presses going round `cycle`, each after a random pause in which the program settles
  // back into its wait. Stops at the first unanswered key.
  std::vector<double> PressRound(const std::vector<KeyAndAnswer>& cycle, int count,
                                 std::string& error);
  // A key that needs no answer (skipping the title, quitting).
  void Push(SDL_Keycode sym, SDL_Scancode scancode);

 private:
  TimingDevice& device_;
  std::uint32_t windowId_;
  std::mt19937 random_{12345};
};

}  // namespace tripfield::bench
