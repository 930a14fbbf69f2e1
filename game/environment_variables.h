#pragma once

#include <array>
#include <string_view>

namespace tripfield {

// Every variable the game reads, or that the libraries it drives read on the player's behalf:
// --help and the manual page's ENVIRONMENT section are both written from this one list.
struct EnvironmentVariable {
  std::string_view names;  // one name, or several that mean the same, separated by ", "
  std::string_view does;   // plain text, in lower case from its first word, no full stop
};

inline constexpr std::array<EnvironmentVariable, 11> GameEnvironment{{
    {"TRIPFIELD_SPEECH",
     "set to dispatcher, the words are spoken by speech-dispatcher, as with --speech "
     "dispatcher, unless the command line names a voice"},
    {"XDG_DATA_HOME",
     "where the saved game goes when the program's folder cannot take it, the records of each "
     "board, and where Orca's settings are read from"},
    {"XDG_CONFIG_HOME", "where the player's settings are kept (orlo-tripfield/settings.conf)"},
    {"HOME",
     "stands in for XDG_DATA_HOME and XDG_CONFIG_HOME, as ~/.local/share and ~/.config, when "
     "they are not set"},
    {"LC_ALL, LC_CTYPE, LANG, LANGUAGE",
     "the first one set gives speech-dispatcher's language when Orca's settings name none"},
    {"DISPLAY, WAYLAND_DISPLAY", "the display the window opens on; without either it opens none"},
    {"SDL_VIDEODRIVER", "SDL's video driver; when unset and no Wayland display is named, X11"},
    {"PATH", "where zenity is looked for, to show boxes a screen reader reads"},
    {"ALSOFT_DRIVERS",
     "OpenAL Soft's output; null plays silently, for a machine with no sound card"},
    {"ALSOFT_CONF",
     "an OpenAL Soft configuration file of your own; its settings win over the game's"},
    {"TRIPFIELD_TRACE",
     "set to keys, a line on standard error each time the game starts to wait for a key and "
     "takes one, for a program that types into it"},
}};

}  // namespace tripfield
