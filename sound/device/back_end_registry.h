#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "sound/device/audio_device.h"

namespace tripfield {

// A sound device the player may choose by name ("--audio NAME").
struct SoundBackEnd {
  std::string_view name;
  std::unique_ptr<AudioDevice> (*open)();
};

// Null for a name the list does not have.
const SoundBackEnd* FindSoundBackEnd(std::span<const SoundBackEnd> backEnds, std::string_view name);
// "a (the default), b or c", for help and errors: the first is the default.
std::string SoundBackEndNames(std::span<const SoundBackEnd> backEnds);

}  // namespace tripfield
