#pragma once

#include <stdexcept>

namespace tripfield {

// A run-time failure that an operation reports to its caller. The game catches it at each of
// its statements, sets ErrorFlag and goes on with the next one.
class RuntimeFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tripfield
