#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "assets/pack_texts.h"
#include "platform/result.h"

namespace tripfield {

// Writes the folder's pack_texts.txt anew: the entries of `made` (name and text; the hash is
// taken from the file now in the folder) in place of any older entries of the same names, the
// other older entries kept.
Result<void> RecordPackTexts(const std::filesystem::path& folder, std::vector<PackText> made);

}  // namespace tripfield
