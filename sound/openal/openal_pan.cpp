#include "sound/openal/openal_pan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tripfield {

namespace {

// OpenAL Soft's stereo output without HRTF stretches front azimuths by 1.5 (so 60 degrees off
// centre is fully to one side) and decodes the direction with a first-order stereo decoder:
//   near = 0.5 + 0.5 sin t + K cos t,   far = 0.5 - 0.5 sin t + K cos t
// for the stretched angle t in 0..90 degrees. A centred source gets 0.5 + K on each side.
constexpr double FrontStretch = 1.5;
constexpr double K = 0.0956621;

double NearGain(double t) {
  return 0.5 + 0.5 * std::sin(t) + K * std::cos(t);
}

}  // namespace

float DecibelGain(std::int32_t hundredths) {
  return static_cast<float>(std::pow(10.0, static_cast<double>(hundredths) / 2000.0));
}

float CentreGain() {
  return static_cast<float>(1.0 / NearGain(0.0));
}

PanPlacement PlaceForPan(std::int32_t pan) {
  // Solve far / near = r for t: (1 - r)(0.5 + K cos t) = 0.5 (1 + r) sin t, that is
  // a sin t - b cos t = c.
  const double r = DecibelGain(-std::abs(pan));
  const double a = 0.5 * (1.0 + r);
  const double b = (1.0 - r) * K;
  const double c = 0.5 * (1.0 - r);
  const double radius = std::hypot(a, b);
  const double t = std::atan2(b, a) + std::asin(std::min(1.0, c / radius));
  const double stretched = std::min(t, std::numbers::pi / 2);
  const double azimuth = stretched / FrontStretch;
  const double side = pan < 0 ? -1.0 : 1.0;

  PanPlacement placement;
  placement.x = static_cast<float>(side * std::sin(azimuth));
  placement.z = static_cast<float>(-std::cos(azimuth));
  placement.gain = static_cast<float>(1.0 / NearGain(stretched));
  return placement;
}

}  // namespace tripfield
