#pragma once

#include <string>

namespace tripfield {

// $XDG_DATA_HOME/, or ~/.local/share/ when XDG_DATA_HOME is unset or empty. A relative path in
// either is not to be trusted (it would follow the working folder), so it counts as unset; with
// neither the result is empty.
inline std::string DataHomeFolder(const char* xdgDataHome, const char* home) {
  std::string base;
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
    base = xdgDataHome;
  } else if (home != nullptr && home[0] == '/') {
    base = home;
    if (base.back() != '/') base += '/';
    base += ".local/share";
  } else {
    return "";
  }
  if (base.back() != '/') base += '/';
  return base;
}

// The game's own folder in the data home: $XDG_DATA_HOME/orlo-tripfield/, as above.
inline std::string UserDataFolder(const char* xdgDataHome, const char* home) {
  const std::string base = DataHomeFolder(xdgDataHome, home);
  return base.empty() ? base : base + "orlo-tripfield/";
}

}  // namespace tripfield
