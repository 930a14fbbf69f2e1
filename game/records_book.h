#pragma once

#include <cstddef>
#include <string>

#include "game/records_file.h"

namespace tripfield {

// In the player's own folder for the game, the user data folder.
inline constexpr char RecordsFileName[] = "records";

// The player's records across runs. They live in memory from the first game or the first
// question on; the file is written only once the player has asked for the records (so a
// player who never asks gets no file), and from then on after every game. A file that cannot
// be read or is damaged is never written over: one line on stderr says so, and this run's
// records stay in memory only.
class RecordsBook {
 public:
  // Reads the file in the player's data folder (empty when there is none), the first time only.
  void Open(const std::string& userDataFolder);

  BoardRecords& Of(std::size_t board) { return records_.Boards[board]; }

  // The file is there and ours: the player has asked for the records, in this run or before.
  bool Kept() const { return file_ == FileState::Kept; }
  // The file is there but could not be read, or is damaged.
  bool Refused() const { return file_ == FileState::Refused; }

  // Writes the records into a file that is kept.
  void Save();
  // Writes the records when there is no file yet: the player has asked for them.
  void Create();

 private:
  enum class FileState { Unread, Absent, Kept, Refused };

  void Write();

  FileState file_ = FileState::Unread;
  std::string folder_;
  std::string path_;
  Records records_;
  bool writeFailureTold_ = false;  // a failing write is said once a run, not after every game
};

}  // namespace tripfield
