#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tripfield {

// Whose voice speaks the game's words.
enum class SpeechSource { Recordings, Dispatcher };

struct GameOptions {
  SpeechSource speech = SpeechSource::Recordings;
  bool help = false;
  bool version = false;
};

struct ParsedGameOptions {
  std::optional<GameOptions> options;
  std::string error;  // why the command line was refused
};

// The arguments after the program's name. "--speech NAME" and "--speech=NAME" both work.
ParsedGameOptions ParseGameOptions(std::span<const std::string_view> args);

std::string GameHelpText();
std::string GameVersionText();

}  // namespace tripfield
