#include "platform/file_replace.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <exception>
#include <random>
#include <stdexcept>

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

void RemoveStaleTemporaries(const std::filesystem::path& path) noexcept {
  try {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string targetName = path.filename().string();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (IsStaleTemporary(entry, targetName)) std::filesystem::remove(entry.path(), error);
    }
  } catch (const std::exception&) {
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

// Makes the move itself durable. Some file systems cannot sync a folder; the file is in place
// by then either way, so a failure here changes nothing.
void SyncFolder(const std::filesystem::path& path) noexcept {
  try {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
  } catch (const std::exception&) {
  }
}

#endif

}  // namespace

#ifdef TRIPFIELD_POSIX_FILES

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  const int fd = OpenRegularFileForReading(path.string());
  if (fd < 0) return std::nullopt;
  std::optional<std::string> contents;
  try {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) <= maxBytes) {
      // The size may change while reading, so the limit is kept by the loop, not the stat.
      std::string text;
      std::array<char, 4096> chunk{};
      for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        if (got == 0) {
          contents = std::move(text);
          break;
        }
        if (static_cast<std::size_t>(got) > maxBytes - text.size()) break;
        text.append(chunk.data(), static_cast<std::size_t>(got));
      }
    }
  } catch (const std::exception&) {
    contents.reset();
  }
  ::close(fd);
  return contents;
}

bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
  try {
    if (!path.has_filename()) return false;
    RemoveStaleTemporaries(path);
    // The old file's mode is the player's word: read-only stays unwritten (root could write
    // it, but should not), and anything else is kept.
    struct stat old {};
    const bool replacing = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && ((old.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)) {
      return false;
    }
    std::filesystem::path temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) return false;
    bool complete = (!replacing || (KeepOwner(fd, old) && ::fchmod(fd, old.st_mode & 0777) == 0)) &&
                    WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close() can report a write that failed late (NFS, quotas), so its result counts too.
    complete = ::close(fd) == 0 && complete;
    // rename() replaces `path` in one step; a link there is replaced, not followed.
    if (!complete || ::rename(temporary.c_str(), path.c_str()) != 0) {
      ::unlink(temporary.c_str());
      return false;
    }
    SyncFolder(path);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool CanWriteInFolder(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

#else

// Elsewhere the standard library is all there is: no flush to the disk and no non-blocking
// open, but still a temporary moved into place only when complete.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  try {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string text(maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad() || static_cast<std::size_t>(in.gcount()) > maxBytes) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temporary;
  try {
    if (!path.has_filename()) return false;
    RemoveStaleTemporaries(path);
    std::random_device seed;
    std::mt19937 random(seed());
    temporary = TemporaryNameBeside(path, random);
    std::error_code error;
    if (std::filesystem::exists(temporary, error) || error) return false;
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.close();
      if (!out) throw std::runtime_error("write failed");
    }
    std::filesystem::rename(temporary, path);
    return true;
  } catch (const std::exception&) {
    std::error_code ignored;
    if (!temporary.empty()) std::filesystem::remove(temporary, ignored);
    return false;
  }
}

bool CanWriteInFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder, error);
}

#endif

bool MakeFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

}  // namespace tripfield
