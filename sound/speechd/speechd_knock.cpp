/*
 * Finds out within a deadline whether the speech daemon answers. KnockOnDaemon takes the address
 * from libspeechd, Connect opens a non-blocking socket to it, and one question is sent; that a
 * reply arrives matters, not what it says. Both waits on the socket go through WaitFor with the
 * same absolute deadline, so time spent connecting is taken from the time left for the answer.
 */
#include "sound/speechd/speechd_knock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libspeechd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tripfield {

namespace {

using Clock = std::chrono::steady_clock;

// The longest wait between two looks at `stop`, give or take a millisecond.
constexpr auto Step = std::chrono::milliseconds(10);
// Answered by any daemon at once, and changes nothing.
constexpr char Question[] = "HISTORY GET CLIENT_ID\r\n";

// Closes the descriptor on every way out of its scope; a copy would close it twice.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Polls in short steps until `events` come, the deadline passes or the asker stops.
bool WaitFor(int fd, short events, Clock::time_point until, const std::function<bool()>& stop) {
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now >= until || (stop && stop())) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    pollfd ready{fd, events, 0};
    // The cast rounds down, so 0.4 ms left would give a timeout of 0 and a busy loop; adding 1
    // makes it 1 ms.
    const int polled = ::poll(&ready, 1, static_cast<int>(std::min(left, Step).count()) + 1);
    // Errors and hang-ups also count as ready, so callers learn the outcome from their next call
    // on the socket.
    if (polled == 1) return true;
    if (polled < 0 && errno != EINTR) return false;
  }
}

// A connected socket, -1 when nothing listens, or -2 when the connection is still pending.
int Connect(const SPDConnectionAddress& address, Clock::time_point until,
            const std::function<bool()>& stop) {
  sockaddr_storage storage{};
  socklen_t length = 0;
  int family = AF_UNIX;
  if (address.method == SPD_METHOD_UNIX_SOCKET && address.unix_socket_name != nullptr) {
    auto* unixAddress = reinterpret_cast<sockaddr_un*>(&storage);
    unixAddress->sun_family = AF_UNIX;
    // The storage is zeroed and the last byte is left out of the copy, so the path stays
    // terminated.
    std::strncpy(unixAddress->sun_path, address.unix_socket_name, sizeof unixAddress->sun_path - 1);
    length = sizeof(sockaddr_un);
  } else if (address.method == SPD_METHOD_INET_SOCKET && address.inet_socket_host != nullptr) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.inet_socket_host, nullptr, &hints, &found) != 0 || !found) return -1;
    auto* inetAddress = reinterpret_cast<sockaddr_in*>(&storage);
    *inetAddress = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
    // The lookup was given no service, so the port is filled in here, in network byte order.
    inetAddress->sin_port = htons(static_cast<std::uint16_t>(address.inet_socket_port));
    ::freeaddrinfo(found);
    family = AF_INET;
    length = sizeof(sockaddr_in);
  } else {
    return -1;
  }
  // Non-blocking, so that connect returns at once and the waiting is left to WaitFor.
  const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&storage), length) == 0) return fd;
  // A Unix socket whose backlog is full is a daemon that takes no more connections.
  if (errno == EAGAIN) {
    ::close(fd);
    return -2;
  }
  if (errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  int error = 0;
  socklen_t size = sizeof error;
  if (!WaitFor(fd, POLLOUT, until, stop) ||
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
    ::close(fd);
    // A refused connection leaves its error here and gives -1; a wait that ran out leaves 0 and
    // gives -2.
    return error != 0 ? -1 : -2;
  }
  return fd;
}

}  // namespace

DaemonKnock KnockOnDaemon(Clock::time_point until, const std::function<bool()>& stop) {
  char* error = nullptr;
  SPDConnectionAddress* address = spd_get_default_address(&error);
  std::free(error);
  if (address == nullptr) return DaemonKnock::Absent;  // the library says why
  const int fd = Connect(*address, until, stop);
  // Freed before the result is judged, so no return below has to do it.
  SPDConnectionAddress__free(address);
  if (fd == -1) return DaemonKnock::Absent;
  if (fd == -2) return DaemonKnock::Silent;
  Socket socket(fd);
  // Sent without the terminating zero; MSG_NOSIGNAL makes a closed connection an error instead of
  // a SIGPIPE.
  if (::send(fd, Question, sizeof Question - 1, MSG_NOSIGNAL) != sizeof Question - 1)
    return DaemonKnock::Absent;
  if (!WaitFor(fd, POLLIN, until, stop)) return DaemonKnock::Silent;
  char answer[64];
  // Zero bytes mean the other end closed without answering, which counts as Absent.
  return ::recv(fd, answer, sizeof answer, 0) > 0 ? DaemonKnock::Answered : DaemonKnock::Absent;
}

}  // namespace tripfield
