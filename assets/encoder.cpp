#include "assets/encoder.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <ios>
#include <optional>

#include "assets/folder_files.h"
#include "assets/masked_format.h"
#include "platform/ascii_case.h"
#include "platform/file_copy.h"

namespace tripfield {

namespace fs = std::filesystem;

namespace {

// A step whose failure, of whatever kind, is dropped so that the run goes on.
template <class Step>
auto Guarded(Step step) noexcept -> decltype(step()) {
  try {
    return step();
  } catch (const std::exception&) {
    return {};
  }
}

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
  PendingRecords(std::ofstream& index, EncodeReport& report) : index_(index), report_(report) {}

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
      bool& written = owners_[k] == EndOwner ? report_.endRecordWritten
                                             : report_.files[owners_[k]].recordWritten;
      written = k < whole;
    }
    bytes_.clear();
    owners_.clear();
  }

 private:
  static constexpr std::size_t EndOwner = static_cast<std::size_t>(-1);
  std::ofstream& index_;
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
  Guarded([&] {
    std::optional<std::vector<fs::path>> listed = ListFolderFiles(folder);
    report.folderListed = listed.has_value();
    if (listed) files = std::move(*listed);
    return true;
  });

  Guarded([&] {
    DeleteIndex(folder);
    return true;
  });

  std::ofstream index;
  report.indexOpened = Guarded([&] {
    fs::path path = appPath + std::string(NewIndexName);
    if (!SafeToWrite(path)) return false;
    // The old index is gone; truncating as well keeps a left-over tail out of the new one.
    index.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
    return index.is_open();
  });

  PendingRecords pending(index, report);
  int n = 0;  // wider than 16 bits: the 32768th wave file must not overwrite a record
  for (const fs::path& source : files) {
    std::string name =
        Guarded([&] { return AsciiUppercase(SingleByteName(source.filename().string())); });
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
    file.copied = copy && copy->copied.ok();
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
      Guarded([&] {
        pending.Write();
        return true;
      });
      Guarded([&] {
        platform.MessageBox("Filename too long, must be 12 characters or less. File: " + baseName,
                            "Error!", MessageIcon::None);
        return true;
      });
      file.maskWritten = copy && OverwriteStart(destination, MaskText).ok();
    } else {
      file.maskWritten = copy && copy->startWritten >= MaskText.size();
    }
    report.files.push_back(std::move(file));
    Guarded([&] {
      pending.Add(EncodeRecord(record), false);
      return true;
    });
  }

  Guarded([&] {
    pending.Add(EndRecord(), true);
    pending.Write();
    return true;
  });
  Guarded([&] {
    index.close();
    return true;
  });
  return report;
}

}  // namespace tripfield
