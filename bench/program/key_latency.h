#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/program/play_log.h"
#include "bench/program/timing_platform.h"

namespace tripfield::bench {

// A key and the sound the program answers it with.
struct KeyAndAnswer {
  SDL_Keycode sym;
  SDL_Scancode scancode;
  std::string answer;
};

// One key's way to its sound, in seconds: from the push to the answer's source playing, the
// part of it after the program's wait returned, and from the push to the first mix that held
// the answer (its first sample at the mixer's output; negative when the device has no clock),
// and to the moment that sample was heard by the device's own account (its clock less its
// latency; negative when it reports none in time).
struct KeyTiming {
  double total = 0;
  double afterWake = 0;
  double toOutput = -1;
  double toHeard = -1;
  bool devicePaused = false;  // the device clock stood still just before the key
};

// Pushes key-downs into SDL's queue from a thread of its own, as the display would deliver
// them, and times each until the answering sound's source plays and until the mixer has mixed
// it, watching the device clock meanwhile.
class KeyPusher {
 public:
  // `platform`, when given, tells when the program's wait returned.
  KeyPusher(PlayLog& plays, TimingPlatform* platform, std::uint32_t windowId)
      : plays_(plays), platform_(platform), windowId_(windowId) {}

  // Pushes one key and times it until `answer` played; nothing when it did not within
  // `timeout`.
  std::optional<KeyTiming> Press(const KeyAndAnswer& key, std::chrono::milliseconds timeout);
  // `count` presses going round `cycle`, each after a random pause in which the program settles
  // back into its wait. Stops at the first unanswered key.
  // `pause` is the range of the random pause before each key, in microseconds; `before`, when
  // given, is called with each key's index after its pause, just before it is pushed.
  std::vector<KeyTiming> PressRound(const std::vector<KeyAndAnswer>& cycle, int count,
                                    std::string& error, std::pair<int, int> pause = {20000, 60000},
                                    const std::function<void(int)>& before = {});
  // From now on, each key is first preceded by `still` of watching the device clock: a clock
  // that did not move then (longer than a mixing period) marks the device as paused.
  void ProbePause(std::chrono::milliseconds still) { probe_ = still; }
  // A key that needs no answer (skipping the title, quitting).
  void Push(SDL_Keycode sym, SDL_Scancode scancode);

 private:
  PlayLog& plays_;
  TimingPlatform* platform_;
  std::uint32_t windowId_;
  std::chrono::milliseconds probe_{0};
  std::mt19937 random_{12345};
};

// Prints the figures of `timings` as "NAME_p50_ms VALUE" lines, for bench/program/run.
void PrintKeys(const char* name, const std::vector<KeyTiming>& timings);

}  // namespace tripfield::bench
