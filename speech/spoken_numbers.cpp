#include <cmath>
#include <limits>

#include "platform/runtime_failure.h"
#include "speech/sound_files.h"
#include "speech/speaker.h"

namespace tripfield {

void Speaker::SpeakNumber(std::int32_t n) {
  if (n == 0) {
    PlayAndWait(ZeroSound);
    return;
  }
  if (n < 0 || n >= 1000) return;
  std::int32_t r = n;
  // Each piece is preceded by a pump, so keys reach the game while a number is spoken.
  if (r >= 100) {
    const std::int32_t h = r / 100;
    r -= 100 * h;
    platform_.PumpEvents();
    PlayAndWait(NumberSound(h));
    platform_.PumpEvents();
    PlayAndWait(HundredSound);
    if (r > 0) {
      platform_.PumpEvents();
      PlayAndWait(AndSound);
    }
  }
  if (r > 20) {
    const std::int32_t t = r / 10;
    r -= 10 * t;
    platform_.PumpEvents();
    PlayAndWait(NumberSound(10 * t));
  }
  if (r > 0) {
    platform_.PumpEvents();
    PlayAndWait(NumberSound(r));
  }
}

void Speaker::SpeakTime(float seconds) {
  // Round half to even, as the conversion to a 32-bit integer does; beyond its range the
  // conversion fails.
  const double rounded = std::nearbyint(static_cast<double>(seconds));
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    throw RuntimeFailure("SpeakTime: the time does not fit");
  }
  const auto total = static_cast<std::int32_t>(rounded);
  const std::int32_t minutes = total / 60;
  const std::int32_t rest = total - 60 * minutes;
  SpeakNumber(minutes);
  PlayAndWait(MinutesSound);
  SpeakNumber(rest);
  PlayAndWait(SecondsSound);
}

}  // namespace tripfield
