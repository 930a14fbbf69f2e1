// The restore of a masked pack from any index and masked files. The input holds the index
// "SF.DM", then the masked files 1001.VXA, 1002.VXA, ..., each part after a Separator line.
// A restore either refuses and writes nothing, or writes exactly one wave file per record,
// directly in its output folder, each the record's header followed by its masked file from
// byte 44 on.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assets/masked_format.h"
#include "assets/restore.h"
#include "fuzz/fuzz_folder.h"

namespace tripfield::fuzz {
namespace {

namespace fs = std::filesystem;

// The line feed is part of the marker, so a run of equals signs alone does not split a part.
constexpr std::string_view Separator = "=====\n";
// Bounds the masked files, not the parts: with the index in front, an input gives at most nine
// parts, and any later separators stay as plain bytes inside the last one.
constexpr std::size_t MaxMaskedFiles = 8;

// Built on the first call and then shared by all inputs of the process, which is why Check empties
// it before it writes anything.
const FuzzFolder& Folder() {
  static const FuzzFolder folder("tripfield-fuzz-restore");
  return folder;
}

// Cuts at each separator from the left. There is always at least one part, even for empty input,
// so the index can be read as parts[0] without a test. "A=====\nB" gives "A" and "B"; a separator
// at the very end gives an empty last part.
std::vector<std::string> Split(std::string_view input) {
  std::vector<std::string> parts;
  for (;;) {
    const std::size_t at = input.find(Separator);
    if (at == std::string_view::npos || parts.size() == MaxMaskedFiles) {
      parts.emplace_back(input);
      return parts;
    }
    parts.emplace_back(input.substr(0, at));
    input.remove_prefix(at + Separator.size());
  }
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  // With an error code, a folder that cannot be opened lists as empty instead of throwing.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    names.insert(entry.path().filename().string());
  return names;
}

void Check(std::string_view input) {
  Folder().Empty();
  const fs::path in = Folder().Path();
  const fs::path out = in / "restored";
  const std::vector<std::string> parts = Split(input);
  // Names of everything laid down before the restore runs; whatever else turns up in the folder
  // afterwards must come from the restore.
  std::set<std::string> written = {std::string(IndexName)};
  WriteBytes(in / std::string(IndexName), parts[0]);
  for (std::size_t k = 1; k < parts.size(); ++k) {
    const std::string name = MaskedFileName(static_cast<int>(k));
    WriteBytes(in / name, parts[k]);
    written.insert(name);
  }

  const RestoreResult result = RestoreWaveFiles(in, out);
  std::set<std::string> expected = written;
  if (!result.outcome) {
    if (!result.files.empty()) Fail("a refused restore reports files");
    // The output folder counts too: even an empty one left behind by a refusal is an extra name
    // here.
    if (Names(in) != expected) Fail("a refused restore wrote something");
    return;
  }

  expected.insert(out.filename().string());
  if (Names(in) != expected) Fail("the restore wrote outside its output folder");
  const std::string index = parts[0];
  // The index must be one record longer than the list of files: two restored files need exactly
  // three records' worth of bytes.
  if (index.size() != (result.files.size() + 1) * IndexRecordSize) {
    Fail("not one wave file per record");
  }
  std::set<std::string> waves;
  for (std::size_t k = 0; k < result.files.size(); ++k) {
    const RestoredFile& file = result.files[k];
    if (file.maskedName != MaskedFileName(static_cast<int>(k + 1))) Fail("records out of order");
    // A name with a folder in it differs from its own last component. "." and ".." are their own
    // last component, so they need tests of their own.
    if (fs::path(file.waveName).filename() != file.waveName || file.waveName == ".." ||
        file.waveName == ".") {
      Fail("a wave name that is not a plain file name: " + file.waveName);
    }
    waves.insert(file.waveName);
    const std::string masked = parts[k + 1];
    std::string wanted = index.substr(k * IndexRecordSize + BaseNameSize, WaveHeaderSize);
    // A masked file no longer than the header adds nothing, and the restored file is then the
    // header alone; the guard also keeps substr from throwing on a shorter one.
    if (masked.size() > WaveHeaderSize) wanted += masked.substr(WaveHeaderSize);
    if (ReadBytes(out / file.waveName) != wanted) Fail("a restored file differs: " + file.waveName);
  }
  // Two records with the same wave name collapse into one entry of the set, so the sizes differ
  // even when the folder matches the set.
  if (waves.size() != result.files.size() || Names(out) != waves) {
    Fail("the output folder does not hold exactly the restored files");
  }
}

}  // namespace
}  // namespace tripfield::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tripfield::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
