#pragma once

#include <string>

namespace tripfield {

// The game's environment variables as the body of the manual page's ENVIRONMENT section: a
// tagged paragraph each, the names in bold.
std::string EnvironmentAsManPage();

}  // namespace tripfield
