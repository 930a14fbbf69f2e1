#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tripfield::bench {

// The real platform, with the moment each of the game's waits for an event returned written
// down: that splits a key's latency into the wake-up (SDL, the display) and the game's own work.
class TimingPlatform : public Platform {
 public:
  explicit TimingPlatform(Platform& inner) : inner_(inner) {}

  // The first wake-up at or after `after`.
  std::optional<std::chrono::steady_clock::time_point> WokeAfter(
      std::chrono::steady_clock::time_point after) {
    std::lock_guard lock(mutex_);
    const auto hit = std::lower_bound(wakes_.begin(), wakes_.end(), after);
    if (hit == wakes_.end()) return std::nullopt;
    return *hit;
  }

  // True while the game waits for a key with nothing left to do (the play loop's wait).
  bool WaitingForInput() const { return waitingForInput_; }

  void ShowWindow(const std::string& caption, int clientWidth, int clientHeight,
                  WindowEvents& events) override {
    inner_.ShowWindow(caption, clientWidth, clientHeight, events);
  }
  void PumpEvents() override { inner_.PumpEvents(); }
  void WaitForEvent(double seconds) override {
    inner_.WaitForEvent(seconds);
    Woke();
  }
  void WaitForInput() override {
    waitingForInput_ = true;
    inner_.WaitForInput();
    waitingForInput_ = false;
    Woke();
  }
  void UnloadWindow() override { inner_.UnloadWindow(); }
  float Timer() override { return inner_.Timer(); }
  void Sleep(double seconds) override { inner_.Sleep(seconds); }
  void Randomize(float seed) override { inner_.Randomize(seed); }
  float Rnd() override { return inner_.Rnd(); }
  void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override {
    inner_.MessageBox(text, caption, icon);
  }
  std::string ExecutableFolder() override { return inner_.ExecutableFolder(); }
  std::string UserDataFolder() override { return inner_.UserDataFolder(); }

 private:
  void Woke() {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    wakes_.push_back(now);
  }

  Platform& inner_;
  std::mutex mutex_;
  std::vector<std::chrono::steady_clock::time_point> wakes_;  // in time order
  std::atomic<bool> waitingForInput_{false};
};

}  // namespace tripfield::bench
