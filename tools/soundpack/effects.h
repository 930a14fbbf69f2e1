#pragma once

#include <array>
#include <string_view>

#include "speech/sound_files.h"
#include "tools/soundpack/levels.h"

namespace tripfield {

// The synthesised effects of the pack: cell states, ticks and bumps. Each has its own pitch,
// timbre and length, so that a player tells them apart at once.
inline constexpr std::array<std::string_view, 9> EffectSounds = {
    EdgeSound,    ClearedTickSound, ErrorSound, EmptySound,    UnknownSound,
    FlaggedSound, PossibilitySound, BombSound,  ExplosionSound};

bool IsEffect(std::string_view name);  // without regard to case

// Empty for a name that is not an effect.
Samples SynthesiseEffect(std::string_view name);

}  // namespace tripfield
