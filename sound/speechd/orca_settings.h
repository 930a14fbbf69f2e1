#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/result.h"
#include "sound/speechd/voice_settings.h"

namespace tripfield {

// Where Orca keeps its user's settings: $XDG_DATA_HOME/orca/user-settings.conf, or
// ~/.local/share/orca/user-settings.conf; empty when neither folder is known.
std::filesystem::path OrcaSettingsFile(const char* xdgDataHome, const char* home);

// The locale name Orca takes a language from when its voice names none: the first of LC_ALL,
// LC_CTYPE, LANG and LANGUAGE (its first entry) that is set, as Python's getdefaultlocale reads.
std::string OrcaLocale();

// The voice Orca speaks its own messages in, from the text of its settings file, in
// speech-dispatcher's scales and converted as Orca converts them: the default voice of the
// starting profile over the general settings, Orca's own defaults for what neither sets, and
// Orca's speech server as the output module. Nothing when the text is not Orca's settings.
std::optional<VoiceSettings> OrcaVoiceSettings(const std::string& text, const std::string& locale);

// The voice from Orca's settings file `file`. When there is none, the daemon's defaults (nothing
// set); a failure saying why when the file is there but cannot be used (not a regular file,
// unreadable, too large, damaged). Never blocks on what lies at that path.
Result<VoiceSettings> ReadOrcaVoiceSettings(const std::filesystem::path& file,
                                            const std::string& locale);

// The player's Orca voice, from the environment; a problem goes to stderr as one line.
VoiceSettings ReadOrcaVoiceSettings();

}  // namespace tripfield
