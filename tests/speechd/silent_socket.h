#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/wave_writer.h"

namespace tripfield::testing {

// A Unix socket where speech-dispatcher's would be, that takes every connection and never
// answers: a daemon stuck while it starts its output module. Closed with the object.
class SilentSocket {
 public:
  SilentSocket();
  ~SilentSocket();
  SilentSocket(const SilentSocket&) = delete;
  SilentSocket& operator=(const SilentSocket&) = delete;

  bool Ok() const { return listening_ >= 0; }
  // The value of SPEECHD_ADDRESS that reaches it.
  std::string Address() const;
  int Accepted() const { return accepted_; }

 private:
  TempFolder folder_;
  int listening_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::vector<int> connections_;  // the accepting thread's own
  std::thread acceptor_;
};

}  // namespace tripfield::testing
