#pragma once

#include <optional>
#include <string>

namespace tripfield::testing {

// Finds a shown window by its title on the display named by DISPLAY, walking the whole window
// tree (a search by name misses SDL's box windows); nothing after `seconds`.
std::optional<unsigned long> FindWindowByTitle(const std::string& title, double seconds);
// Whether the window is still shown.
bool WindowShown(unsigned long window);
// Gives the window the keyboard and presses Enter on it, as a player would, until it goes
// (a dialog may take its first key before it is ready); false when it stays for `seconds`.
bool PressEnterUntilGone(unsigned long window, double seconds);

}  // namespace tripfield::testing
