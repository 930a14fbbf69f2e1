#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tripfield {

// Whose voice speaks the game's words.
enum class SpeechSource { Recordings, Dispatcher };

struct GameOptions {
  std::optional<SpeechSource> speech;  // none given: the launcher's choice holds
  bool help = false;
  bool version = false;
};

struct ParsedGameOptions {
  std::optional<GameOptions> options;
  std::string error;  // why the command line was refused
};

// The arguments after the program's name. "--speech NAME" and "--speech=NAME" both work.
ParsedGameOptions ParseGameOptions(std::span<const std::string_view> args);

// The voice the player asked for: the command line's, else the launcher's TRIPFIELD_SPEECH
// (`variable`, null when unset) when it is "dispatcher", else the recordings.
SpeechSource ChosenSpeech(const GameOptions& options, const char* variable);

std::string GameHelpText();
std::string GameVersionText();

}  // namespace tripfield
