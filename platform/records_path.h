#pragma once

#include <string>

namespace tripfield {

inline constexpr char RecordsFileName[] = "records";

// The records file in the player's own folder for the game (the user data folder, ending in
// "/"); empty when the player has none.
inline std::string RecordsPath(const std::string& userDataFolder) {
  return userDataFolder.empty() ? std::string() : userDataFolder + RecordsFileName;
}

}  // namespace tripfield
