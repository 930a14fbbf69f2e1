#include <cmath>

#include "platform/runtime_failure.h"
#include "sound/engine/form1.h"

namespace tripfield {

namespace {

// The shortened pi is part of the behaviour: 90 degrees gives x = 4.4896593e-11, not 0.
constexpr double DegreesToRadians = 3.1415926535 / 180;

}  // namespace

void Form1::ConvertToVector(float angle, float& x, float& z) {
  if (!std::isfinite(angle)) throw RuntimeFailure("ConvertToVector: the angle is not finite");
  const double r = static_cast<double>(angle) * DegreesToRadians;
  x = static_cast<float>(std::cos(r));
  z = static_cast<float>(std::sin(r));
}

void Form1::ListenerPosition(float x, float z) {
  if (!device_.SetListenerPosition(state.Listener3D, x, 0, z, DS3D_IMMEDIATE)) {
    throw RuntimeFailure("ListenerPosition: the listener did not move");
  }
}

void Form1::ListenerOrientation(float angle) {
  float fx = 0;
  float fz = 0;
  ConvertToVector(angle, fx, fz);
  if (!device_.SetListenerOrientation(state.Listener3D, fx, 0, fz, 0, 1, 0, DS3D_IMMEDIATE)) {
    throw RuntimeFailure("ListenerOrientation: the listener did not turn");
  }
}

void Form1::SetPosition(std::int16_t i, float x, float y, std::int16_t deferred) {
  if (!InSlotTable(i)) return;
  const Buffer3DRef buffer3D = state.Slot3DBuffer[static_cast<std::size_t>(i)];
  if (!buffer3D) return;
  // The plane's second coordinate is the device's z; the apply flag goes through as it is.
  device_.SetPosition(buffer3D, x, 0, y, static_cast<std::int32_t>(deferred));
}

void Form1::Commit3D() {
  if (!device_.CommitDeferredSettings(state.Listener3D)) {
    throw RuntimeFailure("Commit3D: the deferred settings were not applied");
  }
}

}  // namespace tripfield
