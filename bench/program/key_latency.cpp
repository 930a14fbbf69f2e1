/*
 * Pushes key-downs into SDL's queue and measures how long the answering sound takes to start, be
 * mixed and be heard. PressRound spaces the keys out and hands each to Press, which polls the play
 * log and the device clock until it has its times or runs out of it. Press ties the two together
 * through the device clock noted with the play. PrintKeys then reduces a round's timings to
 * figures.
 */
#include "bench/program/key_latency.h"

#include "bench/program/stats.h"

#include <algorithm>
#include <cstdio>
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
  using std::chrono::microseconds;
  auto seconds = [](SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); };
  KeyTiming timing;
  std::optional<std::int64_t> shown = DeviceClockNs();
  if (probe_.count() > 0) {
    // Equal readings on both sides of the sleep mean that nothing was mixed in between. This runs
    // before the push, so the probe adds nothing to the timings.
    const std::optional<std::int64_t> before = shown;
    std::this_thread::sleep_for(probe_);
    shown = DeviceClockNs();
    timing.devicePaused = before && shown && *before == *shown;
  }

  const auto pressed = SteadyClock::now();
  Push(key.sym, key.scancode);
  // The clock's advances from the push on, each with the first moment it was seen.
  std::vector<std::pair<SteadyClock::time_point, std::int64_t>> advances;
  std::optional<PlayRecord> play;
  for (auto now = pressed; now < pressed + timeout; now = SteadyClock::now()) {
    // Advances are kept from the push on, because the one that mixed the sound may be seen before
    // the play itself is found in the log.
    if (const std::optional<std::int64_t> clock = DeviceClockNs(); clock && clock != shown) {
      advances.emplace_back(now, *clock);
      shown = clock;
    }
    // A zero timeout makes this a mere look at the log, so the loop goes on sampling the clock.
    if (!play) play = plays_.WaitForPlay(key.answer, pressed, std::chrono::milliseconds(0));
    // A play without a device clock cannot be matched to a mix; toOutput and toHeard stay
    // negative.
    if (play && play->deviceClockNs < 0) break;
    if (play && timing.toOutput < 0) {
      // A source started at clock 40 ms is not yet in a mix that ends at 40 ms, but is in the one
      // that takes the clock to 50 ms, hence the strict comparison.
      const auto mixed = std::find_if(advances.begin(), advances.end(), [&](const auto& a) {
        return a.second > play->deviceClockNs && a.first >= play->steady;
      });
      if (mixed != advances.end()) timing.toOutput = seconds(mixed->first - pressed);
    }
    if (timing.toOutput >= 0) {
      // The sound's first sample is where the clock stood as it started.
      const std::optional<std::int64_t> heard = DeviceHeardNs();
      if (!heard) break;
      if (*heard >= play->deviceClockNs) {
        timing.toHeard = seconds(now - pressed);
        break;
      }
    }
    std::this_thread::sleep_for(microseconds(20));
  }
  // Only a missing play counts as no answer; a play whose output was not seen in time is still
  // returned.
  if (!play) return std::nullopt;
  timing.total = seconds(play->steady - pressed);
  timing.afterWake = timing.total;
  if (!platform_) return timing;
  // Woken 2 ms after the push and playing at 5 ms gives a total of 5 ms and an afterWake of 3 ms.
  // A wake later than the play cannot have led to it, so afterWake then stays the whole total.
  if (auto woke = platform_->WokeAfter(pressed); woke && *woke <= play->steady) {
    timing.afterWake = seconds(play->steady - *woke);
  }
  return timing;
}

// `error` is written only when a key goes unanswered, so it must come in empty for the caller to
// test it; the timings gathered before that key are still returned. `cycle` must not be empty, as
// its size is a divisor.
std::vector<KeyTiming> KeyPusher::PressRound(const std::vector<KeyAndAnswer>& cycle, int count,
                                             std::string& error, std::pair<int, int> pauses,
                                             const std::function<void(int)>& before) {
  // Pauses long enough for the program to be back in its wait, and spread so that the keys
  // fall anywhere in the mixer's period.
  std::uniform_int_distribution<int> pause(pauses.first, pauses.second);
  std::vector<KeyTiming> timings;
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random_)));
    if (before) before(i);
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

void PrintKeys(const char* name, const std::vector<KeyTiming>& timings) {
  if (timings.empty()) return;
  std::vector<double> total;
  std::vector<double> afterWake;
  std::vector<double> toOutput;
  std::vector<double> toHeard;
  long paused = 0;
  for (const KeyTiming& t : timings) {
    total.push_back(t.total);
    afterWake.push_back(t.afterWake);
    // Negative values mean "not measured" and would pull the percentiles down, so these lists may
    // be shorter than `total`.
    if (t.toOutput >= 0) toOutput.push_back(t.toOutput);
    if (t.toHeard >= 0) toHeard.push_back(t.toHeard);
    paused += t.devicePaused ? 1 : 0;
  }
  std::printf("%s_count %zu\n", name, total.size());
  std::printf("%s_first_ms %.3f\n", name, total.front() * 1e3);
  std::printf("%s_p50_ms %.3f\n", name, Percentile(total, 0.5) * 1e3);
  std::printf("%s_p99_ms %.3f\n", name, Percentile(total, 0.99) * 1e3);
  std::printf("%s_max_ms %.3f\n", name, Percentile(total, 1.0) * 1e3);
  std::printf("%s_after_wake_p50_ms %.3f\n", name, Percentile(afterWake, 0.5) * 1e3);
  std::printf("%s_after_wake_p99_ms %.3f\n", name, Percentile(afterWake, 0.99) * 1e3);
  std::printf("%s_paused_before %ld\n", name, paused);
  // Press sets toHeard only after toOutput, so without output times there are no heard times
  // either.
  if (toOutput.empty()) return;
  std::printf("%s_output_p50_ms %.3f\n", name, Percentile(toOutput, 0.5) * 1e3);
  std::printf("%s_output_p99_ms %.3f\n", name, Percentile(toOutput, 0.99) * 1e3);
  std::printf("%s_output_max_ms %.3f\n", name, Percentile(toOutput, 1.0) * 1e3);
  if (toHeard.empty()) return;
  std::printf("%s_heard_p50_ms %.3f\n", name, Percentile(toHeard, 0.5) * 1e3);
  std::printf("%s_heard_p99_ms %.3f\n", name, Percentile(toHeard, 0.99) * 1e3);
}

}  // namespace tripfield::bench
