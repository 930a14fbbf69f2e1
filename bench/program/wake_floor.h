#pragma once

#include <chrono>

namespace tripfield::bench {

struct WakeFloor {
  double cpuPercent = 0;  // of one core
  double wakeupsPerSecond = 0;
};

// The cost of waking alone: a thread that does nothing but sleep `sleep` at a time, as OpenAL
// Soft's null output does between its checks, for `seconds`. No mixer can cost less than this
// while it wakes as often.
WakeFloor MeasureWakeFloor(std::chrono::microseconds sleep, std::chrono::seconds seconds);

}  // namespace tripfield::bench
