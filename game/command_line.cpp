/*
 * Turns the command line into GameOptions, settles which voice speaks, and writes the help and
 * version texts. Parsing only records what was asked for; an option not given stays empty, so
 * ChosenSpeech can tell "not given" from a choice and fall back to the environment, then to the
 * kept setting. Nothing here prints or exits: refusals travel back as a Failure with its reason.
 */
#include "game/command_line.h"

#include <algorithm>

#include "game/environment_variables.h"
#include "tripfield/version.h"

namespace tripfield {

// Reads from left to right and stops at the first refusal. When an option is repeated, the last
// value wins.
Result<GameOptions> ParseGameOptions(std::span<const std::string_view> args) {
  GameOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::optional<std::string_view> inlineValue;
    if (arg.starts_with("--")) {
      // Only the first equals sign splits, so "--audio=a=b" gives the value "a=b".
      if (std::size_t equals = arg.find('='); equals != std::string_view::npos) {
        inlineValue = arg.substr(equals + 1);
        arg = arg.substr(0, equals);
      }
    }
    if (arg == "-h" || arg == "--help" || arg == "--version" || arg == "--no-settings" ||
        arg == "--no-guess") {
      // Having an inline value is what counts, not its length: "--help=" is refused as well.
      if (inlineValue) return Failure{std::string(arg) + " takes no value"};
      (arg == "--version"       ? options.version
       : arg == "--no-settings" ? options.noSettings
       : arg == "--no-guess"    ? options.noGuess
                                : options.help) = true;
    } else if (arg == "--speech" || arg == "--audio") {
      std::string_view value;
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        // The following argument is taken as the value whatever it looks like, and moving i on
        // keeps the loop from reading it again as an option. At the end of the list the value
        // stays empty, which both options refuse.
        value = args[++i];
      }
      if (arg == "--audio") {
        if (value.empty()) return Failure{"--audio takes the name of a sound device"};
        options.audio = std::string(value);
      } else if (value == "recordings") {
        options.speech = SpeechSource::Recordings;
      } else if (value == "dispatcher") {
        options.speech = SpeechSource::Dispatcher;
      } else {
        return Failure{"--speech takes recordings or dispatcher"};
      }
    } else if (arg.starts_with("-")) {
      // Quotes the argument as typed, since arg has lost its "=value" part by now.
      return Failure{"unknown option " + std::string(args[i])};
    } else {
      return Failure{"unexpected argument " + std::string(arg)};
    }
  }
  return options;
}

SpeechSource ChosenSpeech(const GameOptions& options, const char* variable, SpeechSource kept) {
  if (options.speech) return *options.speech;
  // A variable that is set but empty counts as unset, so the kept setting still holds.
  if (variable == nullptr || variable[0] == '\0') return kept;
  return std::string_view(variable) == "dispatcher" ? SpeechSource::Dispatcher
                                                    : SpeechSource::Recordings;
}

namespace {

// "Environment:" and each variable of the list, its text wrapped to 80 columns beside the name,
// or below it when the name is too long for the column.
std::string EnvironmentHelp() {
  // Text starts after 21 characters. A name of up to 18 characters, with its two-space indent,
  // leaves room for the gap; a longer one gets a line to itself.
  constexpr std::size_t column = 21;
  constexpr std::size_t width = 80;
  std::string out = "\nEnvironment:\n";
  for (const EnvironmentVariable& variable : GameEnvironment) {
    std::string line = "  " + std::string(variable.names);
    if (line.size() + 1 > column) {
      out += line + "\n";
      line.clear();
    }
    std::string_view words = variable.does;
    while (!words.empty()) {
      const std::size_t end = words.find(' ');
      const std::string_view word = words.substr(0, end);
      // The first test asks whether the line already holds a word, so a word too wide for any line
      // is still placed instead of leaving a blank line before it. At 74 characters a word of 5
      // fits, 74 + 1 + 5 = 80, while one of 6 wraps.
      if (line.size() > column && line.size() + 1 + word.size() > width) {
        out += line + "\n";
        line.clear();
      }
      // Pads only a line that has no words yet; on later words the line is already longer and
      // stays as it is.
      line.resize(std::max(line.size(), column - 1), ' ');
      line += ' ';
      line += word;
      words.remove_prefix(end == std::string_view::npos ? words.size() : end + 1);
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace

std::string GameHelpText(std::string_view audioNames) {
  // The text is joined from raw strings around the back-end names, so the line breaks and spaces
  // in them appear in the output as they stand. The blank line before the environment list comes
  // from EnvironmentHelp itself.
  return R"(Usage: tripfield [options]

Orlo Tripfield: a mine-clearing puzzle played by ear. The window shows nothing; every
menu item, cell, count and time is spoken. Arrow keys move, Enter reveals, Space marks,
F12 saves, F11 loads, Q goes back to the menu. Every key is in tripfield(6).

      --speech NAME  who speaks the words: recordings (the sound pack, the default)
                     or dispatcher (speech-dispatcher, the screen reader's voice)
      --audio NAME   the sound device: )" +
         std::string(audioNames) + R"(
      --no-guess     boards that logic alone clears, never forcing a guess (G in the
                     main menu turns it on or off)
      --no-settings  neither read nor write the kept settings this run
  -h, --help         show this help
      --version      show the version

The sounds are taken from the program's folder when they are there, else from the
installed data folder. The game is saved beside the program when that folder can be
written, else in $XDG_DATA_HOME/orlo-tripfield/ (~/.local/share/orlo-tripfield/).
Once a key of volume, speed or quick clearing is used, the settings are kept in
$XDG_CONFIG_HOME/orlo-tripfield/settings.conf (~/.config/orlo-tripfield/).
)" + EnvironmentHelp();
}

std::string GameVersionText() {
  return std::string("tripfield ") + ProgramVersion + "\n";
}

}  // namespace tripfield
