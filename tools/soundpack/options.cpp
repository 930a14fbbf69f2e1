/*
 * Turns the command line into an Options value or a single reason for refusing it, and holds the
 * help and version texts. Arguments are read left to right: a flag sets a bool, any other option
 * takes a value from after its equals sign or from the next argument. Checks that need the whole
 * line, the folder and the voice, come after the loop.
 */
#include "tools/soundpack/options.h"

#include <charconv>

#include "tripfield/version.h"

namespace tripfield {
namespace {

// Accepts only text that is a number to its last character and lies within low and high, both
// included. "165x" fails because parsing stops before the x, and a number too large for int fails
// through ec.
std::optional<int> ParseInt(std::string_view text, int low, int high) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

Result<Options> ParseOptions(std::span<const std::string_view> args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::optional<std::string_view> inlineValue;
    // Only long names are split, at the first equals sign: --table=a=b.txt gives the value
    // a=b.txt, while -o=x stays whole and is refused as unknown.
    if (arg.starts_with("--")) {
      if (std::size_t equals = arg.find('='); equals != std::string_view::npos) {
        inlineValue = arg.substr(equals + 1);
        arg = arg.substr(0, equals);
      }
    }
    // Captures arg after the split, so it compares the bare name. An empty short name means there
    // is none; without that test an empty argument would match it.
    auto is = [arg](std::string_view shortName, std::string_view longName) {
      return arg == longName || (!shortName.empty() && arg == shortName);
    };
    bool flag = is("-h", "--help") || is("", "--print-table") || is("", "--version");
    // A flag does not end the parsing, so a faulty option after --help is still reported.
    if (flag) {
      if (inlineValue) return Failure{std::string(arg) + " takes no value"};
      (arg == "--print-table" ? options.printTable
       : arg == "--version"   ? options.version
                              : options.help) = true;
      continue;
    }

    std::string_view value;
    bool known = is("-o", "--output") || is("-t", "--table") || is("-v", "--voice") ||
                 is("-e", "--engine") || is("-r", "--rate") || is("-p", "--pitch") ||
                 is("", "--only");
    if (!known) return Failure{"unknown option " + std::string(args[i])};
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // Takes the next argument whatever it looks like and steps past it, so a value may start
      // with a dash.
      value = args[++i];
    } else {
      return Failure{std::string(arg) + " needs a value"};
    }
    // Catches --output= as well as an empty argument.
    if (value.empty()) return Failure{std::string(arg) + " needs a value"};

    // A repeated option overwrites its earlier value, so the last one counts; --only gathers its
    // values instead.
    if (is("-o", "--output")) {
      options.folder = value;
    } else if (is("-t", "--table")) {
      options.tablePath = value;
    } else if (is("-v", "--voice")) {
      options.speech.voice = value;
    } else if (is("-e", "--engine")) {
      if (value == "flite") {
        options.speech.engine = SpeechEngine::Flite;
      } else if (value == "espeak" || value == "espeak-ng") {
        options.speech.engine = SpeechEngine::Espeak;
      } else {
        return Failure{"the engine must be flite or espeak"};
      }
    } else if (is("-r", "--rate")) {
      // The same limits hold for both engines and equal espeak's minimum and maximum in
      // espeak_voice.h; the message and the help text repeat them, so change them together.
      std::optional<int> rate = ParseInt(value, 80, 450);
      if (!rate) return Failure{"the rate must be 80 to 450 words a minute"};
      options.speech.rate = *rate;
    } else if (is("-p", "--pitch")) {
      std::optional<int> pitch = ParseInt(value, 0, 100);
      if (!pitch) return Failure{"the pitch must be 0 to 100"};
      options.speech.pitch = *pitch;
    } else {
      options.only.emplace_back(value);
    }
  }
  // These requests write no recordings, so they need neither a folder nor a usable voice.
  if (options.help || options.version || options.printTable) return options;
  if (options.folder.empty()) return Failure{"no output folder: give --output FOLDER"};
  // The choice itself is dropped: it is made here so that an unusable mix of voice settings is
  // refused before any recording is made.
  if (Result<VoiceChoice> choice = ChooseVoice(options.speech); !choice) {
    return Failure{choice.reason()};
  }
  return options;
}

std::string HelpText() {
  return R"(Usage: tripfield-soundpack --output FOLDER [options]

Writes the sound pack of Orlo Tripfield into FOLDER: every spoken recording, every
sound effect and the background music, as 22050 Hz 16-bit mono wave files named as
the game asks for them. English speech comes from flite, every other language from
espeak-ng; effects and music are synthesised. Every spoken recording is made
three times: at the normal speed in FOLDER, and quicker in FOLDER/fast and
FOLDER/fastest (the game's F6 and F7), each folder with its pack_texts.txt.

  -o, --output FOLDER  where to write the pack; created when missing
  -t, --table FILE     the texts of the spoken recordings: one line each, a file
                       name, then what is said; # starts a comment line
                       (default: the built-in English table)
  -e, --engine NAME    flite or espeak (default: flite for a flite voice or no
                       voice given, espeak for any other voice)
  -v, --voice NAME     a flite voice (rms, the default, or slt, awb, ...) or an
                       espeak-ng voice or language, such as en-us, de, fr or
                       en-us+f3 (espeak's default en-us); listed below
  -r, --rate WPM       speaking rate, 80 to 450 words a minute (default: flite's
                       voice a quarter quicker than its own pace, espeak 165);
                       fast and fastest are about 1.4 and 1.8 times as quick
  -p, --pitch N        espeak-ng's voice pitch, 0 to 100 (default 50)
      --only NAME      make only this recording; may be given more than once
      --print-table    print the built-in English table, a start for your own
  -h, --help           show this help
      --version        show the version

Every recording asked for is written each time, replacing the file of that name
(in any letter case) in FOLDER. To keep a recording of your own, use --only for
the others, or put yours back after a run.
)";
}

std::string VersionText() {
  return std::string("tripfield-soundpack ") + ProgramVersion + "\n";
}

}  // namespace tripfield
