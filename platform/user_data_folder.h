#pragma once

#include <string>
#include <string_view>

namespace tripfield {

// An XDG base folder: `xdgHome` when it is set and absolute, else `belowHome` in the home folder.
// A relative path in either is not to be trusted (it would follow the working folder), so it
// counts as unset; with neither the result is empty. Ends in "/".
inline std::string XdgHomeFolder(const char* xdgHome, const char* home,
                                 std::string_view belowHome) {
  std::string base;
  if (xdgHome != nullptr && xdgHome[0] == '/') {
    base = xdgHome;
  } else if (home != nullptr && home[0] == '/') {
    base = home;
    if (base.back() != '/') base += '/';
    base += belowHome;
  } else {
    return "";
  }
  if (base.back() != '/') base += '/';
  return base;
}

// $XDG_DATA_HOME/, or ~/.local/share/ when XDG_DATA_HOME is unset or empty.
inline std::string DataHomeFolder(const char* xdgDataHome, const char* home) {
  return XdgHomeFolder(xdgDataHome, home, ".local/share");
}

// The game's own folder in an XDG base folder, as above.
inline std::string GameFolderIn(const std::string& base) {
  return base.empty() ? base : base + "orlo-tripfield/";
}

// The game's own folder in the data home: $XDG_DATA_HOME/orlo-tripfield/, as above.
inline std::string UserDataFolder(const char* xdgDataHome, const char* home) {
  return GameFolderIn(DataHomeFolder(xdgDataHome, home));
}

// Where the player's settings are kept: $XDG_CONFIG_HOME/orlo-tripfield/, or
// ~/.config/orlo-tripfield/ when XDG_CONFIG_HOME is unset or not absolute.
inline std::string SettingsFolder(const char* xdgConfigHome, const char* home) {
  return GameFolderIn(XdgHomeFolder(xdgConfigHome, home, ".config"));
}

}  // namespace tripfield
