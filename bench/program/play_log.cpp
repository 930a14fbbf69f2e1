/*
 * Keeps a list of sound starts under a mutex and reads the OpenAL device's clock. Played and Began
 * add a record and wake the waiters; WaitForPlay searches the whole list, so a play written down
 * before the call is found too.
 */
#include "bench/program/play_log.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "speech/sound_files.h"

namespace tripfield::bench {

void PlayLog::Played(const std::string& file) {
  // Taken before the lock: the time is the moment the source plays, not when the log is free.
  const auto steady = SteadyClock::now();
  const auto wall = std::chrono::system_clock::now();
  const std::int64_t clock = DeviceClockNs().value_or(-1);
  {
    std::lock_guard lock(mutex_);
    plays_.push_back({file, steady, wall, clock});
  }
  played_.notify_all();
}

void PlayLog::Began(const std::string& file, SteadyClock::time_point at) {
  // The wall time is now less the age of `at`: a start 200 ms ago gets the wall clock of 200 ms
  // ago.
  const auto wall =
      std::chrono::system_clock::now() -
      std::chrono::duration_cast<std::chrono::system_clock::duration>(SteadyClock::now() - at);
  {
    std::lock_guard lock(mutex_);
    // `at` may lie before plays already listed. Inserting in time order keeps FirstPlay and
    // WaitForPlay returning the earliest match.
    const auto later = std::upper_bound(
        plays_.begin(), plays_.end(), at,
        [](SteadyClock::time_point t, const PlayRecord& play) { return t < play.steady; });
    plays_.insert(later, {file, at, wall, -1});
  }
  played_.notify_all();
}

std::optional<PlayRecord> PlayLog::WaitForPlay(const std::string& file,
                                               SteadyClock::time_point after,
                                               std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  std::optional<PlayRecord> found;
  auto seen = [&] {
    auto hit = std::find_if(plays_.begin(), plays_.end(), [&](const PlayRecord& play) {
      return play.steady >= after && SameSoundFileName(play.file, file);
    });
    // Copied under the lock, as a later insertion may move the records.
    if (hit != plays_.end()) found = *hit;
    return found.has_value();
  };
  // The predicate is checked even with a zero timeout, which KeyPusher::Press relies on.
  played_.wait_for(lock, timeout, seen);
  return found;
}

std::optional<PlayRecord> PlayLog::FirstPlay() {
  std::lock_guard lock(mutex_);
  if (plays_.empty()) return std::nullopt;
  return plays_.front();
}

std::optional<std::int64_t> DeviceClockNs() {
  ALCcontext* context = alcGetCurrentContext();
  ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
  if (device == nullptr) return std::nullopt;
  ALCint64SOFT clock = -1;
  alcGetInteger64vSOFT(device, ALC_DEVICE_CLOCK_SOFT, 1, &clock);
  if (clock < 0) return std::nullopt;
  return clock;
}

std::optional<std::int64_t> DeviceHeardNs() {
  ALCcontext* context = alcGetCurrentContext();
  ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
  if (device == nullptr) return std::nullopt;
  // One query gives both values for the same moment: clock 500 ms and latency 40 ms mean 460 ms is
  // heard now.
  ALCint64SOFT clockAndLatency[2] = {-1, 0};
  alcGetInteger64vSOFT(device, ALC_DEVICE_CLOCK_LATENCY_SOFT, 2, clockAndLatency);
  if (clockAndLatency[0] < 0) return std::nullopt;
  return clockAndLatency[0] - clockAndLatency[1];
}

}  // namespace tripfield::bench
