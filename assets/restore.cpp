/*
 * Turns a masked sound pack back into wave files in three stages. Plan reads the index and checks
 * every record and masked file, CheckOutFolder looks at the destination, and only then does
 * RestoreWaveFiles create the folder and call WriteWave for each planned file. The plan is held in
 * memory between the stages, so a fault found in the first two leaves the disk untouched.
 */
#include "assets/restore.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "assets/folder_files.h"
#include "assets/masked_format.h"
#include "platform/ascii_case.h"
#include "platform/file_copy.h"
#include "platform/file_replace.h"

namespace tripfield {

namespace fs = std::filesystem;

namespace {

// Far beyond any pack (a record is 56 bytes), far below what would exhaust memory.
constexpr std::size_t MaxIndexBytes = std::size_t{1} << 26;

// What is needed to write one wave file. The header comes from the index record, since the masked
// file holds the mask text in its place.
struct PlannedFile {
  fs::path masked;
  WaveHeaderBytes header;
  RestoredFile names;
};

std::string RecordLabel(std::size_t recordNumber) {
  return "record " + std::to_string(recordNumber) + " of the index";
}

// A failure saying why, when the base name is not a safe name for one file of the output folder.
Result<void> CheckBaseName(std::string_view baseName) {
  // An empty name passes; Plan gives it a name made from its number. The ".." below is refused
  // anywhere in the name, so "A..B" fails too.
  for (char c : baseName) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) return Failure{"holds a control or non-ASCII byte"};
    if (c == '/' || c == '\\') return Failure{"holds a path separator"};
  }
  if (baseName.find("..") != std::string_view::npos) return Failure{"holds \"..\""};
  return {};
}

// Reads and checks the index and its masked files; refuses with a message on the first fault.
Result<std::vector<PlannedFile>> Plan(const fs::path& folder) {
  const auto refuse = [](std::string why) { return Failure{std::move(why)}; };
  std::vector<fs::path> indexes = FindNoCase(folder, IndexName);
  if (indexes.empty()) return refuse("no index \"SF.DM\" in " + folder.string());
  if (indexes.size() > 1) return refuse("more than one index \"SF.DM\" in " + folder.string());
  const Result<std::string> index = ReadWholeFile(indexes.front(), MaxIndexBytes);
  if (!index) return refuse("cannot read " + indexes.front().string());
  // Three recordings give four records with the end record, 4 * 56 = 224 bytes. Zero is a multiple
  // of 56 as well, so an empty index needs its own test.
  if (index->empty() || index->size() % IndexRecordSize != 0) {
    return refuse("index length " + std::to_string(index->size()) + " is not a whole number of " +
                  std::to_string(IndexRecordSize) + "-byte records");
  }

  const std::size_t recordCount = index->size() / IndexRecordSize;
  const RecordBytes endRecord = EndRecord();
  std::vector<PlannedFile> planned;
  std::set<std::string> taken;
  // Counted from 1 because k also numbers the masked file: record 1 belongs to 1001.VXA.
  for (std::size_t k = 1; k <= recordCount; ++k) {
    RecordBytes bytes;
    std::copy_n(index->begin() + static_cast<std::ptrdiff_t>((k - 1) * IndexRecordSize),
                IndexRecordSize, bytes.begin());
    if (bytes == endRecord) {
      if (k == recordCount) return planned;
      return refuse(RecordLabel(k) + " is an end record, but records follow it");
    }
    // The last record must be the end record, so this one is refused before its name or masked
    // file is looked at.
    if (k == recordCount) return refuse("the index has no end record");

    IndexRecord record = DecodeRecord(bytes);
    std::string baseName(record.BaseName.begin(), record.BaseName.end());
    // For a name of spaces only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole name is erased.
    baseName.erase(baseName.find_last_not_of(' ') + 1);
    if (const Result<void> safe = CheckBaseName(baseName); !safe) {
      return refuse("the base name of " + RecordLabel(k) + " " + safe.reason());
    }

    const int number = static_cast<int>(k);
    std::string maskedName = MaskedFileName(number);
    std::vector<fs::path> maskedFiles = FindNoCase(folder, maskedName);
    std::error_code error;
    // Without an exact match, several spellings may be found; they are refused too, as nothing
    // tells which one belongs to the record.
    if (maskedFiles.size() != 1 || !fs::is_regular_file(maskedFiles.front(), error)) {
      return refuse("the masked file " + maskedName + " of " + RecordLabel(k) + " is missing");
    }
    std::ifstream masked(maskedFiles.front(), std::ios::binary);
    WaveHeaderBytes mask{};
    masked.read(mask.data(), static_cast<std::streamsize>(mask.size()));
    // The count also covers a file that could not be opened: nothing is read and it stays 0.
    if (static_cast<std::size_t>(masked.gcount()) != WaveHeaderSize) {
      return refuse("the masked file " + maskedName + " is shorter than " +
                    std::to_string(WaveHeaderSize) + " bytes");
    }
    // WriteWave puts the index's header over these 44 bytes, so a file without the mask would lose
    // real content in its restored copy.
    if (std::string_view(mask.data(), mask.size()) != MaskText) {
      return refuse("the masked file " + maskedName + " does not begin with the mask text");
    }

    // Taken in any letter case: a file system that ignores case would make the two one file.
    std::string waveName = baseName + std::string(WaveExtension);
    // Names cut to 12 characters can coincide. If records 1 and 2 are both "BELL", the first gives
    // BELL.WAV and the second BELL~1002.WAV.
    if (baseName.empty() || taken.count(AsciiLowercase(waveName)) != 0) {
      waveName = baseName + "~" + std::to_string(1000 + number) + std::string(WaveExtension);
    }
    // The numbered name can be taken as well: with the base names "A~1003", "A" and "A", record 3
    // finds both A.WAV and A~1003.WAV in use.
    if (!taken.insert(AsciiLowercase(waveName)).second) {
      return refuse("cannot give " + RecordLabel(k) + " a name of its own");
    }
    planned.push_back({maskedFiles.front(), record.WaveHeader, {maskedName, waveName}});
  }
  return refuse("the index has no end record");
}

Result<void> CheckOutFolder(const fs::path& outFolder, const std::vector<PlannedFile>& planned,
                            AtDestination existing) {
  std::error_code error;
  // The link itself is examined, so an output folder that is a symbolic link is refused, even when
  // it points to a folder.
  fs::file_type type = fs::symlink_status(outFolder, error).type();
  if (type == fs::file_type::not_found) return {};
  if (type != fs::file_type::directory) return Failure{outFolder.string() + " is not a folder"};
  // With Keep, a folder holding one of the names is no obstacle: FindNoCase finds it later and the
  // file is listed as kept.
  if (existing == AtDestination::Keep) return {};
  for (const PlannedFile& file : planned) {
    fs::path destination = outFolder / file.names.waveName;
    if (fs::symlink_status(destination, error).type() == fs::file_type::directory) {
      return Failure{destination.string() + " is a folder"};
    }
  }
  return {};
}

Result<void> WriteWave(const fs::path& outFolder, const PlannedFile& file, AtDestination existing) {
  const fs::path destination = outFolder / file.names.waveName;
  // The masked file whole, and the header it lost written back over its mask.
  const Result<CoveredCopy> copy =
      CopyCovered(file.masked, destination, {},
                  std::string_view(file.header.data(), file.header.size()), existing);
  if (!copy) return Failure{"cannot create " + destination.string()};
  // A copy that ran through is not enough: with fewer than 44 bytes written at the start, the wave
  // header would be incomplete.
  if (!copy->copied || copy->startWritten < WaveHeaderSize) {
    std::error_code error;
    fs::remove(destination, error);  // made just now by this restore: no half file stays
    return Failure{"cannot write " + destination.string()};
  }
  return {};
}

}  // namespace

RestoreResult RestoreWaveFiles(const fs::path& folder, const fs::path& outFolder,
                               AtDestination existing) {
  RestoreResult result;
  const Result<std::vector<PlannedFile>> planned = Plan(folder);
  if (!planned) {
    result.outcome = Failure{planned.reason()};
    return result;
  }
  result.outcome = CheckOutFolder(outFolder, *planned, existing);
  if (!result.outcome) return result;

  std::error_code error;
  // A folder that already exists is not an error here.
  fs::create_directories(outFolder, error);
  if (error) {
    result.outcome = Failure{"cannot create " + outFolder.string() + ": " + error.message()};
    return result;
  }
  for (const PlannedFile& file : *planned) {
    // In any letter case: on a file system that ignores case, MENU1.WAV is the player's own
    // menu1.wav.
    const std::vector<fs::path> holders = existing == AtDestination::Keep
                                              ? FindNoCase(outFolder, file.names.waveName)
                                              : std::vector<fs::path>();
    if (!holders.empty()) {
      // A kept file does not count as a failure, so `outcome` stays a success even when every name
      // was taken.
      result.kept.push_back({file.names, holders.front().filename().string()});
      continue;
    }
    result.outcome = WriteWave(outFolder, file, existing);
    // Stops at the first file that fails. The ones written before it stay in the output folder and
    // are listed in `files`.
    if (!result.outcome) return result;
    result.files.push_back(file.names);
  }
  return result;
}

}  // namespace tripfield
