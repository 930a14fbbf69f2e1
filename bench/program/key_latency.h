#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/program/timing_device.h"
#include "bench/program/timing_platform.h"

namespace tripfield::bench {

// A key and the sound the program answers it with.
struct KeyAndAnswer {
  SDL_Keycode sym;
  SDL_Scancode scancode;
  std::string answer;
};

// One key's way to its sound, in seconds: from the push to the answer's source playing, and the
// part of it after the game's wait returned.
struct KeyTiming {
  double total = 0;
  double afterWake = 0;
};

// Pushes key-downs into SDL's queue from a thread of its own, as the display would deliver
// them, and times each until the answering sound's source plays.
class KeyPusher {
 public:
  KeyPusher(TimingDevice& device, TimingPlatform& platform, std::uint32_t windowId)
      : device_(device), platform_(platform), windowId_(windowId) {}

  // Pushes one key and times it until `answer` played; nothing when it did not within
  // `timeout`.
  std::optional<KeyTiming> Press(const KeyAndAnswer& key, std::chrono::milliseconds timeout);
  // `count` presses going round `cycle`, each after a random pause in which the program settles
  // back into its wait. Stops at the first unanswered key.
  std::vector<KeyTiming> PressRound(const std::vector<KeyAndAnswer>& cycle, int count,
                                    std::string& error);
  // A key that needs no answer (skipping the title, quitting).
  void Push(SDL_Keycode sym, SDL_Scancode scancode);

 private:
  TimingDevice& device_;
  TimingPlatform& platform_;
  std::uint32_t windowId_;
  std::mt19937 random_{12345};
};

}  // namespace tripfield::bench
