/*
 * Wraps the clock's running seconds to one day: 90000 reads as 3600.
 */
#include "platform/simulated/virtual_clock.h"

#include <cmath>

namespace tripfield {

double VirtualClock::TimeOfDay() const {
  double t = std::fmod(now_, SecondsPerDay);
  return t < 0 ? t + SecondsPerDay : t;
}

}  // namespace tripfield
