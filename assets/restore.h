#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_copy.h"
#include "platform/result.h"

namespace tripfield {

struct RestoredFile {
  std::string maskedName;  // "1001.VXA"
  std::string waveName;    // "A.WAV"
};

// A file the restore left alone, for its name was taken in the output folder.
struct KeptFile {
  RestoredFile names;
  std::string existing;  // the entry holding the name, in its own letter case: "menu1.wav"
};

struct RestoreResult {
  Result<void> outcome;             // why the restore stopped, when a step failed
  std::vector<RestoredFile> files;  // written, in record order
  std::vector<KeptFile> kept;       // left alone, in record order
};

// The inverse of the encoder, for checking a pack: record k of the index in `folder` and its
// masked file 1000 + k give the wave file "<BaseName without trailing spaces>.WAV" in
// `outFolder` (created when missing). A base name that is empty or already taken by an
// earlier record, in any letter case, gives "<BaseName>~<1000 + k>.WAV" instead. A source that
// was shorter than 44 bytes comes back as 44 bytes, padded with zero bytes.
//
// Everything is checked before anything is written: an index that is not whole records ending
// in exactly one end record, a base name that could leave the output folder or is not
// printable ASCII, a masked file that is missing, shorter than 44 bytes or not covered by
// MaskText each refuse the whole restore, and nothing is written. Files are written only
// directly in `outFolder`, never through a link.
//
// A name already taken in `outFolder`, in any letter case (a file system that ignores case
// would make the two one file), is left alone and listed in `kept`; the other files are
// written. With Replace, whatever holds exactly that name is replaced instead (a link itself,
// not what it points to; a folder there refuses the whole restore).
RestoreResult RestoreWaveFiles(const std::filesystem::path& folder,
                               const std::filesystem::path& outFolder,
                               AtDestination existing = AtDestination::Keep);

}  // namespace tripfield
