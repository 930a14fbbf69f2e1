/*
 * Turns the encoder's arguments into options in one pass, giving nothing when they do not fit
 * together.
 */
#include "tools/encode/command_line.h"

#include "tripfield/version.h"

namespace tripfield {

std::optional<EncodeOptions> ParseEncodeOptions(const std::vector<std::string>& arguments) {
  EncodeOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--restore") {
      options.restore = true;
    } else if (argument == "--force") {
      options.force = true;
    } else if (argument == "--out") {
      // The value is taken as it stands, even with a leading dash; a missing value or a second
      // --out is refused.
      if (i + 1 == arguments.size() || options.out) return std::nullopt;
      options.out = arguments[++i];
    } else if (argument.starts_with("-") || options.folder) {
      return std::nullopt;
    } else {
      options.folder = argument;
    }
  }
  // Checked after the loop, so "--force --restore" is as good as the other order.
  if ((options.out || options.force) && !options.restore) return std::nullopt;
  return options;
}

std::string EncodeVersionText() {
  return std::string("tripfield-encode ") + ProgramVersion + "\n";
}

}  // namespace tripfield
