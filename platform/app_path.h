#pragma once

#include <string>

namespace tripfield {

// AppPath always ends in one separator; the root folder "/" stays as it is.
inline std::string NormalizeAppPath(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace tripfield
