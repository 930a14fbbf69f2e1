#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "tools/soundpack/speech_synth.h"

namespace tripfield {

struct Options {
  std::string folder;     // --output
  std::string tablePath;  // --table; empty means the built-in English table
  SpeechSettings speech;
  std::vector<std::string> only;
  bool help = false;
  bool version = false;
  bool printTable = false;
};

// The arguments after the program's name, or why they were refused. "--name value" and
// "--name=value" both work.
Result<Options> ParseOptions(std::span<const std::string_view> args);

std::string HelpText();
std::string VersionText();

}  // namespace tripfield
