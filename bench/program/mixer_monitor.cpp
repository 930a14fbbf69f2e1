#include "bench/program/mixer_monitor.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "bench/program/stats.h"

namespace tripfield::bench {

namespace {

using Nanoseconds = std::int64_t;

// One advance of the device clock, with the real times around it: the clock still showed
// `from` at `lastSeenFrom` and already showed `to` at `firstSeenTo`.
struct Advance {
  Nanoseconds from;
  Nanoseconds to;
  Nanoseconds lastSeenFrom;
  Nanoseconds firstSeenTo;
};

Nanoseconds Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double Ms(Nanoseconds ns) {
  return static_cast<double>(ns) * 1e-6;
}

}  // namespace

Result<MixerReport> WatchMixer(std::chrono::seconds duration, int periods) {
  ALCcontext* context = alcGetCurrentContext();
  ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
  if (device == nullptr || alcIsExtensionPresent(device, "ALC_SOFT_device_clock") != ALC_TRUE) {
    return Failure{"no OpenAL device with ALC_SOFT_device_clock"};
  }

  std::vector<Advance> advances;
  const Nanoseconds end = Now() + std::chrono::nanoseconds(duration).count();
  Nanoseconds shown = -1;
  Nanoseconds lastSeen = 0;
  for (Nanoseconds now = Now(); now < end; now = Now()) {
    ALCint64SOFT clock = 0;
    alcGetInteger64vSOFT(device, ALC_DEVICE_CLOCK_SOFT, 1, &clock);
    // The clock counts what has been mixed; a clock that went back is a reset device.
    if (shown >= 0 && clock > shown) advances.push_back({shown, clock, lastSeen, now});
    if (clock != shown) shown = clock;
    lastSeen = now;
    // Well under a period, so that a mix is seen within a fraction of one.
    std::this_thread::sleep_for(std::chrono::microseconds(250));
  }
  if (advances.size() < 2) return Failure{"the device clock did not move"};

  MixerReport report;
  ALCint frequency = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
  report.frequency = frequency;
  report.mixes = static_cast<long>(advances.size());
  Nanoseconds period = advances.front().to - advances.front().from;
  for (const Advance& a : advances)
    period = std::min(period, a.to - a.from);
  report.periodMs = Ms(period);

  // When a mix was due, on the real clock: a period after the last one, plus the offset between
  // the two clocks that the most punctual mix shows.
  Nanoseconds offset = advances.front().firstSeenTo - (advances.front().from + period);
  for (const Advance& a : advances)
    offset = std::min(offset, a.firstSeenTo - (a.from + period));
  const Nanoseconds slack = period * std::max(periods - 1, 0);
  report.slackMs = Ms(slack);

  std::vector<double> lateAtMost;
  Nanoseconds worstAtLeast = 0;
  for (const Advance& a : advances) {
    const Nanoseconds due = a.from + period + offset;
    lateAtMost.push_back(Ms(a.firstSeenTo - due));
    const Nanoseconds atLeast = a.lastSeenFrom - due;
    worstAtLeast = std::max(worstAtLeast, atLeast);
    if (atLeast > slack) ++report.lateBeyondSlack;
  }
  report.lateP99Ms = Percentile(lateAtMost, 0.99);
  report.lateMaxMs = Ms(worstAtLeast);
  return report;
}

}  // namespace tripfield::bench
