#pragma once

#include <cstdint>

namespace tripfield {

// Where a pan-only mono source sits and how much gain it needs, in OpenAL's space (x right,
// -z forward), so that OpenAL Soft's stereo output reproduces DirectSound's decibel pan: the near
// side at the level the sound has in the centre, the far side lower by |pan| hundredths of a dB.
struct PanPlacement {
  float x = 0.0f;
  float z = -1.0f;
  float gain = 1.0f;  // multiplies the volume's gain
};
PanPlacement PlaceForPan(std::int32_t pan);

// What a source straight ahead needs so that each output channel carries the sound at its own
// level, as DirectSound plays a centred mono buffer.
float CentreGain();

// DirectSound's attenuation in hundredths of a decibel as an amplitude factor.
float DecibelGain(std::int32_t hundredths);

}  // namespace tripfield
