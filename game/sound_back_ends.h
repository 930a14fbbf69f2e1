#pragma once

#include <span>

#include "sound/device/back_end_registry.h"

namespace tripfield {

// The sound back ends of this build, the default first. Each optional one is listed only where
// its library was found when the game was built.
std::span<const SoundBackEnd> SoundBackEnds();

}  // namespace tripfield
