#include "assets/encoder.h"

#include <algorithm>
#include <fstream>
#include <ios>

#include "assets/folder_files.h"
#include "assets/masked_format.h"
#include "platform/ascii_case.h"
#include "platform/file_copy.h"

namespace tripfield {

namespace fs = std::filesystem;

namespace {

void DeleteIndex(const fs::path& folder) {
  std::error_code error;
  auto removeFile = [&](const fs::path& path) {
    if (fs::symlink_status(path, error).type() != fs::file_type::directory) {
      fs::remove(path, error);
    }
  };
  removeFile(folder / IndexName);
  // On a case-sensitive file system several spellings can exist; leaving one would make
  // two indexes.
  for (const fs::path& path : EntriesNamedNoCase(folder, IndexName))
    removeFile(path);
}

// The records not yet on disk, written in one go. Each is marked written once it is whole in
// the file: a full disk shows at the first record that did not fit.
class PendingRecords {
 public:
  PendingRecords(std::ofstream& index, std::string name, EncodeReport& report)
      : index_(index), name_(std::move(name)), report_(report) {}

  // The record of the report's last file, or the end record when `end`.
  void Add(const RecordBytes& bytes, bool end) {
    bytes_.append(bytes.data(), bytes.size());
    owners_.push_back(end ? EndOwner : report_.files.size() - 1);
  }

  void Write() {
    if (owners_.empty()) return;
    std::size_t whole = 0;
    if (index_.is_open()) {
      index_.clear();
      const std::streamoff before = index_.tellp();
      index_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
      index_.flush();
      index_.clear();
      const std::streamoff after = index_.tellp();
      if (before >= 0 && after >= before) {
        whole = static_cast<std::size_t>(after - before) / IndexRecordSize;
      }
    }
    for (std::size_t k = 0; k < owners_.size(); ++k) {
      Result<void>& written = owners_[k] == EndOwner ? report_.endRecordWritten
                                                     : report_.files[owners_[k]].recordWritten;
      written = k < whole ? Result<void>() : Failure{"cannot write " + name_};
    }
    bytes_.clear();
    owners_.clear();
  }

 private:
  static constexpr std::size_t EndOwner = static_cast<std::size_t>(-1);
  std::ofstream& index_;
  std::string name_;
  EncodeReport& report_;
  std::string bytes_;
  std::vector<std::size_t> owners_;
};

}  // namespace

bool EncodeReport::Complete() const {
  if (!folderListed || !indexOpened || !endRecordWritten) return false;
  for (const EncodedFile& file : files) {
    if (!file.copied || file.headerBytesRead != WaveHeaderSize || !file.recordWritten ||
        !file.maskWritten) {
      return false;
    }
  }
  return true;
}

EncodeReport EncodeWaveFiles(const std::string& appPath, Platform& platform) {
  EncodeReport report;
  const fs::path folder(appPath);

  // The listing is taken whole before anything is written, so the files made below are
  // never part of it.
  std::vector<fs::path> files;
  Result<std::vector<fs::path>> listed = ListFolderFiles(folder);
  if (listed) {
    files = std::move(*listed);
    report.folderListed = {};
  } else {
    report.folderListed = Failure{listed.reason()};
  }

  DeleteIndex(folder);

  const fs::path indexPath = appPath + std::string(NewIndexName);
  std::ofstream index;
  if (!SafeToWrite(indexPath)) {
    report.indexOpened = Failure{indexPath.string() + " is a link or not a plain file"};
  } else {
    // The old index is gone; truncating as well keeps a left-over tail out of the new one.
    index.open(indexPath, std::ios::binary | std::ios::out | std::ios::trunc);
    report.indexOpened =
        index.is_open() ? Result<void>() : Failure{"cannot create " + indexPath.string()};
  }

  PendingRecords pending(index, indexPath.string(), report);
  int n = 0;  // wider than 16 bits: the 32768th wave file must not overwrite a record
  for (const fs::path& source : files) {
    std::string name = AsciiUppercase(SingleByteName(source.filename().string()));
    if (name.size() < WaveExtension.size() ||
        name.compare(name.size() - WaveExtension.size(), WaveExtension.size(), WaveExtension) !=
            0) {
      continue;
    }
    ++n;
    std::string baseName = name.substr(0, name.size() - WaveExtension.size());
    EncodedFile file;
    file.source = source;
    file.maskedName = MaskedFileName(n);
    const fs::path destination = appPath + file.maskedName;

    // The mask goes on while copying; only a name to be reported leaves the copy plain until
    // its box has been shown, with the records before it on disk.
    const bool tooLong = baseName.size() > BaseNameSize;
    WaveHeaderBytes header{};  // beyond a short or unreadable source: zero bytes
    const Result<CoveredCopy> copy =
        CopyCovered(source, destination, header, tooLong ? std::string_view() : MaskText);
    file.copied = copy ? copy->copied : Failure{copy.reason()};
    // What the copy holds of the header; the rest of the record's header stays zero bytes.
    file.headerBytesRead = copy ? std::min(copy->headRead, copy->startWritten) : 0;
    std::fill(header.begin() + static_cast<std::ptrdiff_t>(file.headerBytesRead), header.end(),
              '\0');

    IndexRecord record;
    record.BaseName = MakeBaseName(baseName);
    record.WaveHeader = header;
    file.baseName.assign(record.BaseName.begin(), record.BaseName.end());
    if (tooLong) {
      file.nameCut = true;
      pending.Write();
      platform.MessageBox("Filename too long, must be 12 characters or less. File: " + baseName,
                          "Error!", MessageIcon::None);
      file.maskWritten = copy ? OverwriteStart(destination, MaskText) : Failure{copy.reason()};
    } else if (!copy) {
      file.maskWritten = Failure{copy.reason()};
    } else if (copy->startWritten < MaskText.size()) {
      file.maskWritten = Failure{"cannot write the mask over " + destination.string()};
    } else {
      file.maskWritten = {};
    }
    report.files.push_back(std::move(file));
    pending.Add(EncodeRecord(record), false);
  }

  pending.Add(EndRecord(), true);
  pending.Write();
  // The records are flushed, but a file system may report a lost write only here.
  index.close();
  if (index.fail() && report.endRecordWritten) {
    report.endRecordWritten = Failure{"cannot write " + indexPath.string()};
  }
  return report;
}

}  // namespace tripfield
