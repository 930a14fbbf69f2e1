#include "assets/encoder.h"

#include <exception>
#include <fstream>
#include <ios>
#include <optional>

#include "assets/folder_files.h"
#include "assets/masked_format.h"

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

bool WriteRecord(std::ofstream& index, int recordNumber, const RecordBytes& bytes) {
  if (!index.is_open()) return false;
  index.clear();
  index.seekp(static_cast<std::streamoff>(recordNumber - 1) *
              static_cast<std::streamoff>(IndexRecordSize));
  index.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  index.flush();  // so that a full disk shows here, at its record
  return index.good();
}

bool CopyReplacing(const fs::path& source, const fs::path& destination) {
  if (!ClearDestination(destination)) return false;
  std::error_code error;
  fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error);
  return !error;
}

// Opens for reading and writing at byte positions, creating the file but never truncating it.
bool OpenAtPositions(const fs::path& path, std::fstream& file) {
  if (!SafeToWrite(path)) return false;
  file.open(path, std::ios::binary | std::ios::in | std::ios::out);
  if (file.is_open()) return true;
  std::error_code error;
  if (fs::exists(path, error)) {
    // A read-only source gives a read-only copy, which the mask must still cover.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    error);
  } else {
    std::ofstream create(path, std::ios::binary | std::ios::app);
  }
  file.open(path, std::ios::binary | std::ios::in | std::ios::out);
  return file.is_open();
}

std::size_t ReadHeader(std::fstream& file, WaveHeaderBytes& header) {
  if (!file.is_open()) return 0;
  file.read(header.data(), static_cast<std::streamsize>(header.size()));
  return static_cast<std::size_t>(file.gcount());
}

bool WriteMask(std::fstream& file) {
  if (!file.is_open()) return false;
  file.clear();
  file.seekp(0);
  file.write(MaskText.data(), static_cast<std::streamsize>(MaskText.size()));
  file.flush();
  return file.good();
}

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

  int n = 0;  // wider than 16 bits: the 32768th wave file must not overwrite a record
  for (const fs::path& source : files) {
    std::string name =
        Guarded([&] { return UpperCase(SingleByteName(source.filename().string())); });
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

    file.copied = Guarded([&] { return CopyReplacing(source, destination); });

    std::fstream masked;
    WaveHeaderBytes header{};  // beyond a short or unreadable source: zero bytes
    Guarded([&] { return OpenAtPositions(destination, masked); });
    file.headerBytesRead = Guarded([&] { return ReadHeader(masked, header); });

    if (baseName.size() > BaseNameSize) {
      file.nameCut = true;
      Guarded([&] {
        platform.MessageBox("Filename too long, must be 12 characters or less. File: " + baseName,
                            "Error!", MessageIcon::None);
        return true;
      });
    }

    IndexRecord record;
    record.BaseName = MakeBaseName(baseName);
    record.WaveHeader = header;
    file.baseName.assign(record.BaseName.begin(), record.BaseName.end());
    file.recordWritten = Guarded([&] { return WriteRecord(index, n, EncodeRecord(record)); });

    file.maskWritten = Guarded([&] { return WriteMask(masked); });
    Guarded([&] {
      masked.close();
      return true;
    });
    report.files.push_back(std::move(file));
  }

  report.endRecordWritten = Guarded([&] { return WriteRecord(index, n + 1, EndRecord()); });
  Guarded([&] {
    index.close();
    return true;
  });
  return report;
}

}  // namespace tripfield
