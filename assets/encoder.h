#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/result.h"

namespace tripfield {

// A step of a run that did not take place: the run stopped before it.
inline const Failure NotReached{"not reached"};

// One wave file of a run, for the encoder tool's listing.
struct EncodedFile {
  std::filesystem::path source;
  std::string maskedName;  // "1001.VXA", ...
  std::string baseName;    // the 12-byte BaseName field as written
  bool nameCut = false;    // the base name was longer than 12 characters
  Result<void> copied = NotReached;
  std::size_t headerBytesRead = 0;  // below 44, the rest of WaveHeader is zero bytes
  Result<void> recordWritten = NotReached;
  Result<void> maskWritten = NotReached;
};

struct EncodeReport {
  Result<void> folderListed = NotReached;
  Result<void> indexOpened = NotReached;
  Result<void> endRecordWritten = NotReached;
  std::vector<EncodedFile> files;

  // Every step of the run succeeded and every header was whole.
  bool Complete() const;
};

// Turns every wave file of `appPath` (ending in "/") into a masked sound file and writes the
// index "SF.dm" describing them. Files are taken in directory_iterator order, so the k-th
// wave file listed becomes 1000 + k. A failing step is reported with its reason and the next
// one runs; the only message is the box for a base name longer than 12 characters.
// Writes go only to names inside the folder and never through a symbolic or hard link:
// such a destination is replaced by a fresh file.
EncodeReport EncodeWaveFiles(const std::string& appPath, Platform& platform);

}  // namespace tripfield
