#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tripfield {

struct RestoredFile {
  std::string maskedName;  // "1001.VXA"
  std::string waveName;    // "A.WAV"
};

struct RestoreResult {
  std::string error;  // empty when every file was rebuilt
  std::vector<RestoredFile> files;

  bool Ok() const { return error.empty(); }
};

// The inverse of the encoder, for checking a pack: record k of the index in `folder` and its
// masked file 1000 + k give the wave file "<BaseName without trailing spaces>.WAV" in
// `outFolder` (created when missing). A base name that is empty or already taken by an
// earlier record gives "<BaseName>~<1000 + k>.WAV" instead. A source that was shorter than 44
// bytes comes back as 44 bytes, padded with zero bytes.
//
// Everything is checked before anything is written: an index that is not whole records ending
// in exactly one end record, a base name that could leave the output folder or is not
// printable ASCII, a masked file that is missing, shorter than 44 bytes or not covered by
// MaskText each refuse the whole restore, and nothing is written. Files are written only
// directly in `outFolder`, never through a link.
RestoreResult RestoreWaveFiles(const std::filesystem::path& folder,
                               const std::filesystem::path& outFolder);

}  // namespace tripfield
