#pragma once

#include <chrono>

#include "platform/result.h"

namespace tripfield::bench {

// How steadily OpenAL Soft's mixer kept up with real time while it was watched.
//
// A mix is due once a period of real time has passed since the last one; a device with
// `periods` periods of buffer then still holds (periods - 1) of them. A mix later than that
// slack would have let such a device run dry: an underrun.
struct MixerReport {
  long mixes = 0;            // advances of the device clock
  double periodMs = 0;       // the smallest advance: one period
  double frequency = 0;      // frames per second, as the device reports it
  double lateP99Ms = 0;      // how late a mix appeared after it was due, 99th percentile
  double lateMaxMs = 0;      // the latest one, at least this late
  double slackMs = 0;        // (periods - 1) periods
  long lateBeyondSlack = 0;  // mixes provably later than the slack
};

// Samples the device clock (ALC_SOFT_device_clock) of the current OpenAL context for
// `duration`; a failure saying why when there is no such clock or it did not move.
Result<MixerReport> WatchMixer(std::chrono::seconds duration, int periods);

}  // namespace tripfield::bench
