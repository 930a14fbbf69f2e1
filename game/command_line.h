#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tripfield {

// Whose voice speaks the game's words.
enum class SpeechSource { Recordings, Dispatcher };

struct GameOptions {
  std::optional<SpeechSource> speech;  // none given: the launcher's choice holds
  std::optional<std::string> audio;    // the sound back end's name; none given: the default
  bool noGuess = false;                // boards that logic alone clears, from the start of the run
  bool noSettings = false;             // the settings file is neither read nor written this run
  bool help = false;
  bool version = false;
};

// The arguments after the program's name, or why they were refused. "--speech NAME" and
// "--speech=NAME" both work, as do the same forms of "--audio NAME"; whether this build has that
// back end is the caller's to say.
Result<GameOptions> ParseGameOptions(std::span<const std::string_view> args);

// The voice the player asked for: the command line's, else the launcher's TRIPFIELD_SPEECH
// (`variable`, null when unset) when it is set ("dispatcher" for speech-dispatcher, anything
// else for the recordings), else the one the settings file keeps.
SpeechSource ChosenSpeech(const GameOptions& options, const char* variable,
                          SpeechSource kept = SpeechSource::Recordings);

// `audioNames` lists the sound back ends of this build, the default first.
std::string GameHelpText(std::string_view audioNames);
std::string GameVersionText();

}  // namespace tripfield
