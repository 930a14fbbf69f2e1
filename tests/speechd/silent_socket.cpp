/*
 * Listens on a Unix socket in a temporary folder while a thread accepts connections and keeps them
 * open without reading or writing. If any step of the constructor fails, listening_ stays -1 and
 * no thread starts.
 */
#include "tests/speechd/silent_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tripfield::testing {

SilentSocket::SilentSocket() {
  const std::string path = (folder_.Path() / "speechd.sock").string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must fit with its closing zero, which the copy below includes.
  if (path.size() >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 16) != 0) {
    ::close(fd);
    return;
  }
  listening_ = fd;
  acceptor_ = std::thread([this] {
    while (!stop_) {
      pollfd ready{listening_, POLLIN, 0};
      // Wakes every 20 milliseconds at the latest, so that stop_ is seen even when no one
      // connects.
      if (::poll(&ready, 1, 20) != 1) continue;
      const int connection = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      connections_.push_back(connection);
      ++accepted_;
    }
  });
}

SilentSocket::~SilentSocket() {
  stop_ = true;
  // Joined before anything is closed: the thread uses both the listening socket and the unlocked
  // list of connections.
  if (acceptor_.joinable()) acceptor_.join();
  for (int connection : connections_)
    ::close(connection);
  if (listening_ >= 0) ::close(listening_);
}

std::string SilentSocket::Address() const {
  return "unix_socket:" + (folder_.Path() / "speechd.sock").string();
}

}  // namespace tripfield::testing
