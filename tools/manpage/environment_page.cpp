/*
 * Builds the body of the ENVIRONMENT section by passing each variable's names and description
 * through RoffText and joining them as tagged paragraphs.
 */
#include "tools/manpage/environment_page.h"

#include <cctype>

#include "game/environment_variables.h"
#include "tools/manpage/key_table.h"

namespace tripfield {

std::string EnvironmentAsManPage() {
  std::string out;
  for (const EnvironmentVariable& variable : GameEnvironment) {
    std::string does = RoffText(variable.does);
    // The cast matters: toupper is undefined for a negative char.
    if (!does.empty())
      does[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(does[0])));
    out += ".TP\n\\fB" + RoffText(variable.names) + "\\fR\n" + does + ".\n";
  }
  return out;
}

}  // namespace tripfield
