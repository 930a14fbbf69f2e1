#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tripfield::testing {

// Finds a shown window by its title on the display named by DISPLAY, walking the whole window
// tree (a search by name misses SDL's box windows); nothing after `seconds`.
std::optional<unsigned long> FindWindowByTitle(const std::string& title, double seconds);
// The window's WM_CLASS class ("Zenity" for zenity's GTK dialogs), empty when it has none.
std::string WindowClass(unsigned long window);
// The arguments of the process that owns the window (its _NET_WM_PID), empty when unknown.
std::vector<std::string> WindowOwnerArguments(unsigned long window);
// Whether the window is still shown.
bool WindowShown(unsigned long window);
// Gives the window the keyboard and presses Enter on it, as a player would, until it goes
// (a dialog may take its first key before it is ready); false when it stays for `seconds`.
bool PressEnterUntilGone(unsigned long window, double seconds);

}  // namespace tripfield::testing
