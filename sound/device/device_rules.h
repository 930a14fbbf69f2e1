#pragma once

#include <cmath>
#include <cstdint>

#include "sound/device/audio_device.h"

// What every sound device accepts, so that the simulated one of the tests refuses exactly what
// the real one refuses.
namespace tripfield::device_rules {

inline constexpr std::uint32_t KnownBufferFlags =
    DSBCAPS_PRIMARYBUFFER | DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRL3D |
    DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
inline constexpr std::int32_t DSSCL_NORMAL = 1;
inline constexpr std::int32_t DSSCL_WRITEPRIMARY = 4;
// DirectSound's limit of the listener's rolloff factor.
inline constexpr float MaxRolloffFactor = 10.0f;
// Beyond this OpenAL's single-precision distance arithmetic overflows into NaN, which would
// silence the whole mix.
inline constexpr float MaxCoordinate = 1e18f;

inline bool ValidCooperativeLevel(std::int32_t level) {
  return level >= DSSCL_NORMAL && level <= DSSCL_WRITEPRIMARY;
}
// A primary buffer is asked with DSBCAPS_PRIMARYBUFFER, a buffer from a file without it.
inline bool ValidBufferFlags(std::uint32_t flags, bool primary) {
  return (flags & ~KnownBufferFlags) == 0 && ((flags & DSBCAPS_PRIMARYBUFFER) != 0) == primary;
}
inline bool ValidPlayFlags(std::uint32_t flags) {
  return (flags & ~DSBPLAY_LOOPING) == 0;
}
inline bool ValidVolume(std::int32_t volume) {
  return volume >= DSBVOLUME_MIN && volume <= DSBVOLUME_MAX;
}
inline bool ValidPan(std::int32_t pan) {
  return pan >= DSBPAN_LEFT && pan <= DSBPAN_RIGHT;
}
inline bool ValidFrequency(std::int32_t frequency) {
  return frequency == DSBFREQUENCY_ORIGINAL ||
         (frequency >= DSBFREQUENCY_MIN && frequency <= DSBFREQUENCY_MAX);
}
// The mixer takes 8- or 16-bit PCM, mono or stereo, with its sizes consistent.
inline bool ValidPrimaryFormat(const WaveFormat& format) {
  if (format.FormatTag != WAVE_FORMAT_PCM) return false;
  if (format.Channels != 1 && format.Channels != 2) return false;
  if (format.BitsPerSample != 8 && format.BitsPerSample != 16) return false;
  if (format.SamplesPerSec < DSBFREQUENCY_MIN || format.SamplesPerSec > DSBFREQUENCY_MAX) {
    return false;
  }
  if (format.BlockAlign != format.Channels * format.BitsPerSample / 8) return false;
  return format.AvgBytesPerSec == format.SamplesPerSec * format.BlockAlign;
}

inline bool ValidApply(std::int32_t apply) {
  return apply == DS3D_IMMEDIATE || apply == DS3D_DEFERRED;
}
inline bool Usable(float value) {
  return std::isfinite(value) && std::fabs(value) <= MaxCoordinate;
}
inline bool UsablePoint(float x, float y, float z) {
  return Usable(x) && Usable(y) && Usable(z);
}
inline bool ValidMinDistance(float distance) {
  return Usable(distance) && distance > 0.0f;
}
inline bool ValidDistanceFactor(float factor) {
  return std::isfinite(factor) && factor > 0.0f;
}
inline bool ValidRolloffFactor(float factor) {
  return factor >= 0.0f && factor <= MaxRolloffFactor;
}
// The listener's axes are built from these two; parallel or empty ones would give it none.
inline bool ValidOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
                             float topZ) {
  if (!UsablePoint(frontX, frontY, frontZ) || !UsablePoint(topX, topY, topZ)) return false;
  const float frontLength = std::sqrt(frontX * frontX + frontY * frontY + frontZ * frontZ);
  const float topLength = std::sqrt(topX * topX + topY * topY + topZ * topZ);
  if (!(frontLength > 0.0f) || !(topLength > 0.0f)) return false;
  const float cx = frontY * topZ - frontZ * topY;
  const float cy = frontZ * topX - frontX * topZ;
  const float cz = frontX * topY - frontY * topX;
  return std::sqrt(cx * cx + cy * cy + cz * cz) > 1e-6f * frontLength * topLength;
}

}  // namespace tripfield::device_rules
