/*
 * Runs a program in virtual time. Key and close events move from a time-ordered schedule into a
 * queue, and a pump hands them to the window's handler. Waits and sleeps move the shared clock and
 * then deliver what has come due, so handlers run inside a pump and not at the moment an event
 * arrives. ShowWindow has to come first: a key pumped before it is dropped.
 */
#include "platform/simulated/simulated_platform.h"

#include <algorithm>

namespace tripfield {

void SimulatedPlatform::PressKeyAt(double time, std::int16_t keyCode, std::int16_t shift) {
  Event event{Event::Kind::Key, time, keyCode, shift};
  // Goes after entries of equal time, so two keys set for 5.0 run in the order they were
  // scheduled.
  auto later = std::upper_bound(scheduled_.begin(), scheduled_.end(), time,
                                [](double t, const Event& e) { return t < e.time; });
  scheduled_.insert(later, event);
}

void SimulatedPlatform::PressKey(std::int16_t keyCode, std::int16_t shift) {
  queue_.push_back(Event{Event::Kind::Key, clock_.Now(), keyCode, shift});
}

void SimulatedPlatform::PressKeyAtNextInputWait(std::int16_t keyCode, std::int16_t shift) {
  atInputWait_.push_back(Event{Event::Kind::Key, 0, keyCode, shift});
}

void SimulatedPlatform::CloseWindowAt(double time) {
  Event event{Event::Kind::Close, time, 0, 0};
  auto later = std::upper_bound(scheduled_.begin(), scheduled_.end(), time,
                                [](double t, const Event& e) { return t < e.time; });
  scheduled_.insert(later, event);
}

void SimulatedPlatform::ScriptRandom(std::vector<float> values) {
  scriptedRandom_.assign(values.begin(), values.end());
}

void SimulatedPlatform::ShowWindow(const std::string& caption, int, int, WindowEvents& events) {
  events_ = &events;
  caption_ = caption;
  shown_ = true;
  // Comes last because the handler may itself pump or wait, which needs events_ in place.
  events.OnLoad();
}

void SimulatedPlatform::Deliver() {
  auto due = std::find_if(scheduled_.begin(), scheduled_.end(),
                          [&](const Event& e) { return e.time > clock_.Now(); });
  queue_.insert(queue_.end(), scheduled_.begin(), due);
  scheduled_.erase(scheduled_.begin(), due);
}

void SimulatedPlatform::PumpEvents() {
  ++pumps_;
  if (pumpHook_) pumpHook_(pumps_);
  Deliver();
  // Only what is queued now runs: an event queued by a handler waits for the next pump.
  std::deque<Event> pending;
  pending.swap(queue_);
  while (!pending.empty() && !unloaded_) {
    Event event = pending.front();
    pending.pop_front();
    if (event.kind == Event::Kind::Close) {
      // Keys behind the close stay queued, ahead of what handlers added during this pump.
      queue_.insert(queue_.begin(), pending.begin(), pending.end());
      Unload();
      return;
    }
    if (events_ != nullptr) events_->OnKeyDown(event.keyCode, event.shift);
  }
  queue_.insert(queue_.begin(), pending.begin(), pending.end());
}

void SimulatedPlatform::WaitForEvent(double seconds) {
  Deliver();
  if (!queue_.empty() || unloaded_) return;
  double until = clock_.Now() + std::max(seconds, 0.0);
  if (wakeSource_) {
    const std::optional<double> wake = wakeSource_();
    // A wake time that is not in the future would hold the clock still, so it is ignored.
    if (wake && *wake > clock_.Now()) until = std::min(until, *wake);
  }
  if (!scheduled_.empty()) {
    idle_ = 0;
    // At 10 with a wait of 5, a wake at 13 and an event at 12, the clock stops at 12.
    clock_.AdvanceTo(std::min(until, scheduled_.front().time));
    Deliver();
    return;
  }
  clock_.AdvanceTo(until);
  idle_ += std::max(seconds, 0.0);
  if (idle_ >= idleLimit_) {
    // The close goes through the queue, so the next pump unloads the window.
    idle_ = 0;
    queue_.push_back(Event{Event::Kind::Close, clock_.Now(), 0, 0});
  }
}

void SimulatedPlatform::WaitForInput() {
  Deliver();
  if (!queue_.empty() || unloaded_) return;
  if (!atInputWait_.empty()) {
    Event event = atInputWait_.front();
    atInputWait_.pop_front();
    event.time = clock_.Now();
    queue_.push_back(event);
    return;
  }
  WaitForEvent(1.0);
}

void SimulatedPlatform::UnloadWindow() {
  Unload();
}

void SimulatedPlatform::Unload() {
  if (unloaded_) return;
  // Set before the call, so an unload from inside OnUnload returns at once.
  unloaded_ = true;
  if (events_ != nullptr) events_->OnUnload();
}

float SimulatedPlatform::Timer() {
  return static_cast<float>(clock_.TimeOfDay());
}

void SimulatedPlatform::Sleep(double seconds) {
  clock_.Advance(seconds);
  Deliver();
}

void SimulatedPlatform::Randomize(float seed) {
  random_.Seed(SeedFromClock(seed));
}

float SimulatedPlatform::Rnd() {
  // Scripted values leave the seeded generator's sequence where it was.
  if (!scriptedRandom_.empty()) {
    float value = scriptedRandom_.front();
    scriptedRandom_.pop_front();
    return value;
  }
  return random_.Next();
}

void SimulatedPlatform::MessageBox(const std::string& text, const std::string& caption,
                                   MessageIcon icon) {
  messages_.push_back(MessageRecord{clock_.Now(), text, caption, icon});
}

}  // namespace tripfield
