#include "bench/program/key_latency.h"

#include <thread>

namespace tripfield::bench {

void KeyPusher::Push(SDL_Keycode sym, SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = windowId_;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  // SDL stamps the event and wakes the thread that waits in SDL_WaitEventTimeout.
  SDL_PushEvent(&event);
}

std::optional<KeyTiming> KeyPusher::Press(const KeyAndAnswer& key,
                                          std::chrono::milliseconds timeout) {
  const auto pressed = SteadyClock::now();
  Push(key.sym, key.scancode);
  const std::optional<PlayRecord> play = device_.WaitForPlay(key.answer, pressed, timeout);
  if (!play) return std::nullopt;
  auto seconds = [](SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); };
  KeyTiming timing{seconds(play->steady - pressed), seconds(play->steady - pressed)};
  if (auto woke = platform_.WokeAfter(pressed); woke && *woke <= play->steady) {
    timing.afterWake = seconds(play->steady - *woke);
  }
  return timing;
}

std::vector<KeyTiming> KeyPusher::PressRound(const std::vector<KeyAndAnswer>& cycle, int count,
                                             std::string& error) {
  // Pauses long enough for the program to be back in its wait, and spread so that the keys
  // fall anywhere in the mixer's period.
  std::uniform_int_distribution<int> pause(20000, 60000);
  std::vector<KeyTiming> timings;
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random_)));
    const KeyAndAnswer& key = cycle[static_cast<std::size_t>(i) % cycle.size()];
    const std::optional<KeyTiming> answered = Press(key, std::chrono::milliseconds(3000));
    if (!answered) {
      error = "no " + key.answer + " after key " + std::to_string(i + 1);
      break;
    }
    timings.push_back(*answered);
  }
  return timings;
}

}  // namespace tripfield::bench
