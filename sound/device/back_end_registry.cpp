/*
 * Searches a caller's list of back ends by exact name and spells the list out as text.
 */
#include "sound/device/back_end_registry.h"

namespace tripfield {

const SoundBackEnd* FindSoundBackEnd(std::span<const SoundBackEnd> backEnds,
                                     std::string_view name) {
  for (const SoundBackEnd& backEnd : backEnds) {
    // The result points into the caller's array and lives no longer than it.
    if (backEnd.name == name) return &backEnd;
  }
  return nullptr;
}

std::string SoundBackEndNames(std::span<const SoundBackEnd> backEnds) {
  std::string names;
  for (std::size_t i = 0; i < backEnds.size(); ++i) {
    // With three names, i = 1 adds a comma and i = 2 adds " or ".
    if (i > 0) names += i + 1 == backEnds.size() ? " or " : ", ";
    names += backEnds[i].name;
    if (i == 0) names += " (the default)";
  }
  return names;
}

}  // namespace tripfield
