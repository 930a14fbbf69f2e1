#include "platform/file_replace.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <system_error>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/regular_file.h"
#define TRIPFIELD_POSIX_FILES 1
#else
#include <fstream>
#endif

namespace tripfield {

namespace {

constexpr std::string_view TemporaryMark = ".tmp-";
constexpr std::size_t TemporarySuffixLength = 8;

// A name beside `path` that no one else uses: the file's own name and a random suffix.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& path, std::mt19937& random) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string suffix(TemporaryMark);
  for (std::size_t i = 0; i < TemporarySuffixLength; ++i)
    suffix += Hex[random() % 16];
  auto name = path;
  name += suffix;
  return name;
}

// A temporary of `path` that no run can still be writing: its name is ours, it is a plain
// file, and it is older than any save takes.
bool IsStaleTemporary(const std::filesystem::directory_entry& entry,
                      const std::string& targetName) {
  const std::string name = entry.path().filename().string();
  const std::size_t prefix = targetName.size() + TemporaryMark.size();
  if (name.size() != prefix + TemporarySuffixLength || !name.starts_with(targetName) ||
      name.compare(targetName.size(), TemporaryMark.size(), TemporaryMark) != 0 ||
      name.find_first_not_of("0123456789abcdef", prefix) != std::string::npos) {
    return false;
  }
  std::error_code error;
  if (!entry.is_regular_file(error) || entry.is_symlink(error)) return false;
  const auto written = entry.last_write_time(error);
  return !error &&
         written < std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A folder that cannot be listed only leaves the leftovers where they are.
void RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::string targetName = path.filename().string();
  std::error_code error;
  const std::filesystem::directory_iterator end;
  for (std::filesystem::directory_iterator entry(FolderOf(path), error); !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    if (IsStaleTemporary(*entry, targetName)) std::filesystem::remove(entry->path(), ignored);
  }
}

#ifdef TRIPFIELD_POSIX_FILES

// Opens a new temporary beside `target`; -1 when none can be made.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& name) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = TemporaryNameBeside(target, random);
    // O_EXCL: never write into a file that is already there (a leftover, or a planted link).
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Gives the new file the owner and group of the one it replaces, so that root saving over a
// player's file leaves it the player's. Only root may give a file away: anyone else keeps the
// file as their own, as they could always have done, and that is no failure. Root that cannot
// (no capability to, or a file system that refuses) leaves the old file whole instead.
bool KeepOwner(int fd, const struct stat& old) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return false;
  if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) return true;
  return ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::geteuid() != 0;
}

// The temporary given the replaced file's owner and mode (when there is one) and `bytes`, flushed
// to the disk, and closed.
Result<void> FillTemporary(int fd, const struct stat* old, std::string_view bytes) {
  Result<void> filled;
  if (old && !KeepOwner(fd, *old)) {
    filled = SystemFailure("cannot give the new file its owner");
  } else if (old && ::fchmod(fd, old->st_mode & 0777) != 0) {
    filled = SystemFailure("cannot give the new file its permissions");
  } else if (!WriteAll(fd, bytes)) {
    filled = SystemFailure("cannot write the new file");
  } else if (::fsync(fd) != 0) {
    filled = SystemFailure("cannot flush the new file to the disk");
  }
  // close() can report a write that failed late (NFS, quotas), so its result counts too.
  if (::close(fd) != 0 && filled) filled = SystemFailure("cannot write the new file");
  return filled;
}

// Makes the move itself durable. Some file systems cannot sync a folder; the file is in place
// by then either way, so a failure here changes nothing.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Reads `fd` to its end, refusing more than maxBytes.
Result<std::string> ReadAll(int fd, const std::string& name, std::size_t maxBytes) {
  const Failure tooLarge{name + " is larger than " + std::to_string(maxBytes) + " bytes"};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return SystemFailure("cannot read " + name);
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge;
  // The size may change while reading, so the limit is kept by the loop, not the stat.
  std::string text;
  std::array<char, 4096> chunk{};
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return SystemFailure("cannot read " + name);
    if (got == 0) return text;
    if (static_cast<std::size_t>(got) > maxBytes - text.size()) return tooLarge;
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

#endif

}  // namespace

#ifdef TRIPFIELD_POSIX_FILES

Result<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  const std::string name = path.string();
  const Result<int> fd = OpenRegularFileForReading(name);
  if (!fd) return Failure{fd.reason()};
  Result<std::string> contents =
      CatchFailure("cannot read " + name, [&] { return ReadAll(*fd, name, maxBytes); });
  ::close(*fd);
  return contents;
}

Result<void> ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
  return CatchFailure("cannot replace a file", [&]() -> Result<void> {
    const std::string name = path.string();
    if (!path.has_filename()) return Failure{name + " names a folder, not a file"};
    const std::filesystem::path folder = FolderOf(path);
    RemoveStaleTemporaries(path);
    // The old file's mode is the player's word: read-only stays unwritten (root could write
    // it, but should not), and anything else is kept.
    struct stat old {};
    const bool replacing = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && (old.st_mode & 0222) == 0) return Failure{name + " is read-only"};
    if (replacing && ::access(path.c_str(), W_OK) != 0) {
      return SystemFailure("cannot write " + name);
    }
    std::filesystem::path temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) return SystemFailure("cannot create a new file beside " + name);
    Result<void> replaced = FillTemporary(fd, replacing ? &old : nullptr, bytes);
    // rename() replaces `path` in one step; a link there is replaced, not followed.
    if (replaced && ::rename(temporary.c_str(), path.c_str()) != 0) {
      replaced = SystemFailure("cannot move the new file over " + name);
    }
    if (!replaced) {
      ::unlink(temporary.c_str());
      return Failure{"cannot write " + name + ": " + replaced.reason()};
    }
    SyncFolder(folder);
    return {};
  });
}

bool CanWriteInFolder(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

#else

// Elsewhere the standard library is all there is: no flush to the disk and no non-blocking
// open, but still a temporary moved into place only when complete.
Result<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  return CatchFailure("cannot read a file", [&]() -> Result<std::string> {
    const std::string name = path.string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
      return Failure{name + " is not a regular file"};
    const auto size = std::filesystem::file_size(path, error);
    if (error) return Failure{"cannot read " + name + ": " + error.message()};
    const Failure tooLarge{name + " is larger than " + std::to_string(maxBytes) + " bytes"};
    if (size > maxBytes) return tooLarge;
    std::ifstream in(path, std::ios::binary);
    std::string text(maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return Failure{"cannot read " + name};
    if (static_cast<std::size_t>(in.gcount()) > maxBytes) return tooLarge;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
  });
}

Result<void> ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temporary;
  Result<void> replaced = CatchFailure("cannot replace a file", [&]() -> Result<void> {
    const std::string name = path.string();
    if (!path.has_filename()) return Failure{name + " names a folder, not a file"};
    RemoveStaleTemporaries(path);
    std::random_device seed;
    std::mt19937 random(seed());
    temporary = TemporaryNameBeside(path, random);
    std::error_code error;
    if (std::filesystem::exists(temporary, error) || error) {
      return Failure{"cannot create a new file beside " + name};
    }
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return Failure{"cannot write " + name};
    std::filesystem::rename(temporary, path, error);
    if (error) return Failure{"cannot move the new file over " + name + ": " + error.message()};
    temporary.clear();
    return {};
  });
  std::error_code ignored;
  if (!temporary.empty()) std::filesystem::remove(temporary, ignored);
  return replaced;
}

bool CanWriteInFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder, error);
}

#endif

Result<std::optional<std::string>> ReadFileIfThere(const std::filesystem::path& path,
                                                   std::size_t maxBytes) {
  std::error_code error;
  if (std::filesystem::symlink_status(path, error).type() ==
      std::filesystem::file_type::not_found) {
    return std::optional<std::string>();
  }
  Result<std::string> text = ReadWholeFile(path, maxBytes);
  if (!text) return Failure{text.reason()};
  return std::optional<std::string>(std::move(text).value());
}

bool MakeFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

}  // namespace tripfield
