#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tripfield::bench {

using SteadyClock = std::chrono::steady_clock;

// One sound that began to play: the file it was made from, when its source was playing, and
// how much the device had mixed by then (its clock, nanoseconds).
struct PlayRecord {
  std::string file;  // the file's own name, without its folder
  SteadyClock::time_point steady;
  std::chrono::system_clock::time_point wall;
  std::int64_t deviceClockNs = -1;
};

// The plays of a program as they happen, written on its thread and read from another.
class PlayLog {
 public:
  // Writes down a play that has just returned.
  void Played(const std::string& file);
  // Writes down a start at `at` that no device clock took part in (speech said elsewhere).
  void Began(const std::string& file, SteadyClock::time_point at);
  // The first play at or after `after` of `file` (matched as sound files are), waiting up to
  // `timeout`.
  std::optional<PlayRecord> WaitForPlay(const std::string& file, SteadyClock::time_point after,
                                        std::chrono::milliseconds timeout);
  std::optional<PlayRecord> FirstPlay();

 private:
  std::mutex mutex_;
  std::condition_variable played_;
  std::vector<PlayRecord> plays_;  // in time order
};

// The clock of the current OpenAL context's device (ALC_SOFT_device_clock): nanoseconds of
// output mixed so far. Nothing without one.
std::optional<std::int64_t> DeviceClockNs();
// Where the device's output is heard now: its clock less the latency it reports with it
// (ALC_DEVICE_CLOCK_LATENCY_SOFT), nanoseconds. Nothing without one.
std::optional<std::int64_t> DeviceHeardNs();

}  // namespace tripfield::bench
