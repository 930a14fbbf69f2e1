#pragma once

namespace tripfield {

// The clock of the simulated world, shared by the simulated platform and the simulated sound
// device. It stands still until something waits: waiting moves it on.
class VirtualClock {
 public:
  static constexpr double SecondsPerDay = 86400.0;

  explicit VirtualClock(double start = 10 * 3600.0) : now_(start) {}

  // Seconds since the clock was made, plus the start: never wraps, so it orders events.
  double Now() const { return now_; }
  void AdvanceTo(double time) {
    if (time > now_) now_ = time;
  }
  void Advance(double seconds) {
    if (seconds > 0) now_ += seconds;
  }
  // The reading of a wall clock at this instant: seconds since midnight.
  double TimeOfDay() const;

 private:
  double now_;
};

}  // namespace tripfield
