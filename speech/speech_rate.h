#pragma once

namespace tripfield {

// How fast the game's words are spoken: the player's choice, normal at start.
enum class SpeechRate { Normal, Fast, Fastest };

}  // namespace tripfield
