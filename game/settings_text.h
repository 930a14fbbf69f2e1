#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/command_line.h"
#include "platform/result.h"
#include "speech/speech_rate.h"

namespace tripfield {

// How a flood clear is heard: a tick per cell at the usual pace, the ticks four times as fast,
// or one tick before the count.
enum class QuickClearing { Off, Quarter, CountOnly };

// The player's volumes, in steps of 3 dB from the game's own levels.
inline constexpr int VolumeStep = 300;  // hundredths of a decibel
inline constexpr int MusicLoudestStep = 2;
inline constexpr int MusicQuietestStep = -8;
inline constexpr int MusicSilentStep = MusicQuietestStep - 1;  // one step below: no music at all
// The recordings already reach full scale, so speech and effects cannot go above their own
// level; they never go silent either, or the player could not hear the way back.
inline constexpr int SoundLoudestStep = 0;
inline constexpr int SoundQuietestStep = -8;

// Everything the settings file keeps. The defaults are the game as it plays with no file.
struct PlayerSettings {
  bool WordMode = false;
  bool Music = true;
  bool SpatialSound = false;
  SpeechRate Rate = SpeechRate::Normal;
  int MusicStep = 0;
  int SoundStep = 0;
  bool NoGuessBoards = false;
  QuickClearing Clearing = QuickClearing::Off;
  SpeechSource Speech = SpeechSource::Recordings;

  bool operator==(const PlayerSettings&) const = default;
};

// Far above what the game writes; a larger file is refused unread.
inline constexpr std::size_t SettingsMaxBytes = 4096;

// The file's text: a comment, then one "name = value" line per setting.
std::string FormatSettings(const PlayerSettings& settings);

// The text as FormatSettings writes it, or as a player edited it: names in any order, spaces
// around them, comments ("#") and blank lines anywhere, a missing name at its default. Anything
// else (an unknown name, a name given twice, a value out of range, a line without "=") refuses
// the whole file with the line's number. The reason is one line of printable text, whatever the
// file holds.
Result<PlayerSettings> ParseSettings(std::string_view text);

}  // namespace tripfield
