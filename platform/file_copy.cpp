#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <utility>

namespace tripfield {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes at once: on a file that was written, a failed close may have lost its data.
  bool Close() { return close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

// Reads until `bytes` is full or the file ends.
std::size_t ReadFully(int fd, char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// At the file's position, or at byte `at` leaving the position where it is.
std::size_t WriteFully(int fd, const char* bytes, std::size_t size, off_t at = -1) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = at < 0 ? write(fd, bytes + done, size - done)
                             : pwrite(fd, bytes + done, size - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// The rest of `in` from its current position to the end, appended to `out`; `expected` is how
// much that should be, from the file's size.
bool CopyRest(int in, int out, std::size_t expected) {
  // In the kernel first: no bytes pass through this process.
  bool moved = false;
  while (expected > 0) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, expected, 0);
    if (n == 0) break;  // the file shrank meanwhile
    if (n > 0) {
      moved = true;
      expected -= std::min(expected, static_cast<std::size_t>(n));
      continue;
    }
    if (errno == EINTR) continue;
    const bool unsupported =
        errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP;
    if (moved || !unsupported) return false;
    break;
  }
  if (moved) return true;
  std::array<char, 1 << 16> buffer;
  for (;;) {
    const std::size_t n = ReadFully(in, buffer.data(), buffer.size());
    if (WriteFully(out, buffer.data(), n) != n) return false;
    if (n < buffer.size()) return true;
  }
}

// A write to `name` that stopped short. errno is cleared before the writes, so one that stopped
// without an error of its own (no byte taken) is not given a stale one.
Failure CannotWrite(const std::string& name) {
  return errno != 0 ? SystemFailure("cannot write " + name) : Failure{"cannot write " + name};
}

}  // namespace

Result<CoveredCopy> CopyCovered(const std::filesystem::path& source,
                                const std::filesystem::path& destination, std::span<char> head,
                                std::string_view cover, AtDestination existing) {
  std::array<char, 256> start{};
  if (head.size() > start.size() || cover.size() > start.size()) {
    return Failure{"a head or cover longer than " + std::to_string(start.size()) + " bytes"};
  }
  const std::string from = source.string();
  const std::string to = destination.string();
  // Non-blocking, so that opening a FIFO returns at once; it is refused below. (On a regular
  // file the flag changes nothing.)
  Fd in(open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  Result<void> readable = in.get() < 0 ? SystemFailure("cannot open " + from) : Result<void>();
  struct stat status {};
  if (readable && (fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode))) {
    readable = Failure{from + " is not a regular file"};
  }
  // A file or a link standing there goes first (a folder refuses); never written through.
  if (existing == AtDestination::Replace && unlink(destination.c_str()) != 0 && errno != ENOENT) {
    return SystemFailure("cannot replace " + to);
  }
  // The source's permissions, kept writable by its owner, as the file is created: no chmod.
  const mode_t mode = readable ? ((status.st_mode & 07777) | S_IRUSR | S_IWUSR) : 0666;
  Fd out(open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (out.get() < 0) return SystemFailure("cannot create " + to);
  CoveredCopy result;

  // The head, and as much as the cover's length: a source that ends within it is written at once.
  const std::size_t startSize = std::min(start.size(), std::max(head.size(), cover.size()));
  const std::size_t startRead = readable ? ReadFully(in.get(), start.data(), startSize) : 0;
  result.headRead = std::min(startRead, head.size());
  std::copy_n(start.begin(), result.headRead, head.begin());

  errno = 0;
  if (readable && startRead == startSize) {
    // The whole source from byte 0 and then the cover over its start: a copy at matching offsets
    // moves whole pages, where one shifted by the cover's length splits every page in two.
    const auto size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    const bool whole = lseek(in.get(), 0, SEEK_SET) == 0 && CopyRest(in.get(), out.get(), size);
    if (!whole) result.copied = CannotWrite(to);
    const std::size_t covered = WriteFully(out.get(), cover.data(), cover.size(), 0);
    result.startWritten = covered < cover.size() || !whole ? covered : startRead;
  } else {
    // The source ends within its start (or cannot be read): one write holds the whole file, the
    // cover and what the source has beyond it, whether or not the source reached that far.
    std::copy(cover.begin(), cover.end(), start.begin());
    const std::size_t firstSize = std::max(startRead, cover.size());
    result.startWritten = WriteFully(out.get(), start.data(), firstSize);
    if (!readable) {
      result.copied = std::move(readable);
    } else if (result.startWritten != firstSize) {
      result.copied = CannotWrite(to);
    }
  }
  if (!out.Close() && result.copied) result.copied = SystemFailure("cannot write " + to);
  return result;
}

Result<void> OverwriteStart(const std::filesystem::path& path, std::string_view bytes) {
  const std::string name = path.string();
  Fd out(open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (out.get() < 0) return SystemFailure("cannot open " + name);
  struct stat status {};
  if (fstat(out.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) {
    return Failure{name + " is not a regular file of one link"};
  }
  errno = 0;
  if (WriteFully(out.get(), bytes.data(), bytes.size()) != bytes.size()) return CannotWrite(name);
  if (!out.Close()) return SystemFailure("cannot write " + name);
  return {};
}

}  // namespace tripfield
