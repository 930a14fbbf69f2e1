#include "game/sound_back_ends.h"

#include <array>
#include <memory>

#include "sound/openal/openal_device.h"

namespace tripfield {

namespace {

// The simulated device is not here: it plays nothing a player could hear.
const std::array<SoundBackEnd, 1> BackEnds{{
    {"openal", [] { return std::unique_ptr<AudioDevice>(std::make_unique<OpenAlDevice>()); }},
}};

}  // namespace

std::span<const SoundBackEnd> SoundBackEnds() {
  return BackEnds;
}

}  // namespace tripfield
