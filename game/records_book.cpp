/*
 * Keeps the records in memory and settles when they go to disk. Open comes first and decides the
 * file's state once; Save then writes only a kept file and Create only an absent one, so neither
 * writes over a refused one.
 */
#include "game/records_book.h"

#include <cstdio>

#include "platform/file_replace.h"

namespace tripfield {

void RecordsBook::Open(const std::string& userDataFolder) {
  if (file_ != FileState::Unread) return;
  folder_ = userDataFolder;
  path_ = userDataFolder.empty() ? std::string() : userDataFolder + RecordsFileName;
  file_ = FileState::Absent;
  if (path_.empty()) return;
  // A folder, a FIFO or a device is refused by the read itself, without waiting on it.
  const Result<std::optional<std::string>> text = ReadFileIfThere(path_, RecordsMaxBytes);
  // The outer answer says whether the read worked, the inner one whether a file was there. A
  // failed read goes on to be refused like a damaged file.
  if (text && !*text) return;
  Result<Records> records = text ? ParseRecords(**text) : Failure{text.reason()};
  if (!records) {
    file_ = FileState::Refused;
    std::fprintf(stderr, "tripfield: records are not kept, %s is left as it is: %s\n",
                 path_.c_str(), records.reason().c_str());
    return;
  }
  records_ = std::move(*records);
  file_ = FileState::Kept;
}

void RecordsBook::Save() {
  if (file_ == FileState::Kept) Write();
}

void RecordsBook::Create() {
  if (file_ == FileState::Absent) Write();
}

void RecordsBook::Write() {
  Result<void> written = Failure{"the player has no data folder (HOME is not set)"};
  if (!path_.empty()) {
    written = MakeFolders(folder_) ? ReplaceFileContents(path_, FormatRecords(records_))
                                   : Result<void>(Failure{"cannot make the folder " + folder_});
  }
  if (written) {
    // From here on Save writes too. After a failure the state stays as it was, so the next call
    // tries again.
    file_ = FileState::Kept;
    return;
  }
  if (writeFailureTold_) return;
  writeFailureTold_ = true;
  std::fprintf(stderr, "tripfield: records are kept for this run only: %s\n",
               written.reason().c_str());
}

}  // namespace tripfield
