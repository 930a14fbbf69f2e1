#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "sound/device/audio_device.h"

namespace tripfield {

// A sound device the player may choose by name ("--audio NAME"). Each optional back end is
// listed only where its library was found when the game was built.
struct SoundBackEnd {
  std::string_view name;
  std::unique_ptr<AudioDevice> (*open)();
};

// The back ends of this build, the default first.
std::span<const SoundBackEnd> SoundBackEnds();
// Null for a name this build does not have.
const SoundBackEnd* FindSoundBackEnd(std::string_view name);
// "a (the default), b or c", for help and errors.
std::string SoundBackEndNames();

}  // namespace tripfield
