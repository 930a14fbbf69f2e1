#pragma once

#include <string>
#include <string_view>

#include "game/settings_text.h"
#include "platform/result.h"

namespace tripfield {

inline constexpr char SettingsFileName[] = "settings.conf";

// The settings file as the game found it at start.
struct LoadedSettings {
  std::string path;       // where the settings are kept; empty: nowhere this run
  bool found = false;     // something stands at `path`, a damaged file too: changes are kept
  PlayerSettings values;  // what the game starts with: the file's, else the defaults
  std::string complaint;  // one line saying why what stands there was not used; else empty
};

// The settings file in `folder` (ending in "/"; empty: none). Nothing there gives the defaults
// and no complaint. A folder, a pipe or a device there is refused without waiting on it; such a
// thing, an unreadable or damaged file and hostile values all give the defaults and a complaint.
LoadedSettings LoadSettings(const std::string& folder);

// Replaces the file at `path` with `text` as the saved game is replaced (whole or not at all),
// making its folder first.
Result<void> WriteSettings(const std::string& path, std::string_view text);

}  // namespace tripfield
