#include "game/sound_back_ends.h"

#include <array>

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

const SoundBackEnd* FindSoundBackEnd(std::string_view name) {
  for (const SoundBackEnd& backEnd : BackEnds) {
    if (backEnd.name == name) return &backEnd;
  }
  return nullptr;
}

std::string SoundBackEndNames() {
  std::string names;
  for (std::size_t i = 0; i < BackEnds.size(); ++i) {
    if (i > 0) names += i + 1 == BackEnds.size() ? " or " : ", ";
    names += BackEnds[i].name;
    if (i == 0) names += " (the default)";
  }
  return names;
}

}  // namespace tripfield
