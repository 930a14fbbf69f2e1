#pragma once

#include <chrono>
#include <functional>

namespace tripfield {

// How the daemon at the library's address (SPEECHD_ADDRESS, else the user's own socket) meets
// one question asked on a socket of our own, before the library is given the address: a daemon
// that takes connections and never answers would keep the library waiting for ever, with a lock
// of the C library's held by its reading thread, while a socket of our own is closed at the
// deadline.
enum class DaemonKnock {
  Answered,
  Absent,  // nothing takes the connection: the library may start a daemon
  Silent,  // connected, and nothing came back by the deadline
};

// Waits until `until`, or until `stop` answers true (asked every few milliseconds).
DaemonKnock KnockOnDaemon(std::chrono::steady_clock::time_point until,
                          const std::function<bool()>& stop);

}  // namespace tripfield
