/*
 * Sleeps in a loop on the calling thread, counts the wake-ups, and sets that thread's CPU time
 * against the wall time that passed.
 */
#include "bench/program/wake_floor.h"

#include <time.h>

#include <thread>

namespace tripfield::bench {

namespace {

std::chrono::nanoseconds ThreadCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

}  // namespace

WakeFloor MeasureWakeFloor(std::chrono::microseconds sleep, std::chrono::seconds seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const std::chrono::nanoseconds cpuStart = ThreadCpuTime();
  long wakeups = 0;
  Clock::time_point now = start;
  while (now - start < seconds) {
    std::this_thread::sleep_for(sleep);
    ++wakeups;
    now = Clock::now();
  }
  const double wall = std::chrono::duration<double>(now - start).count();
  const double cpu = std::chrono::duration<double>(ThreadCpuTime() - cpuStart).count();
  // Divides by the time really elapsed, since the last sleep can overrun `seconds`: 0.02 s of CPU
  // and 4000 wake-ups over 2 s give 1 percent and 2000 per second.
  return {100 * cpu / wall, static_cast<double>(wakeups) / wall};
}

}  // namespace tripfield::bench
