#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tripfield::testing {

// Starts the game with its key trace: it then says on its error output when it waits for a
// key and when it has taken one.
inline constexpr const char* KeyTraceVariable = "TRIPFIELD_TRACE";
inline constexpr const char* KeyTraceValue = "keys";

// Types keys into the game only as it listens, by reading its key trace in the error output
// that the game writes to `errorOutput`. Every key counts, so each must be one key-down (no
// chords).
class KeyTraceReader {
 public:
  explicit KeyTraceReader(std::filesystem::path errorOutput) : path_(std::move(errorOutput)) {}

  // Waits until the game has begun its wait for the next key: one wait more than the keys
  // typed so far. False after `seconds`.
  bool WaitUntilListening(double seconds) const;
  // Counts a key just typed and waits until the game has taken it; false after `seconds`.
  bool Typed(double seconds);

 private:
  const std::filesystem::path path_;
  std::size_t typed_ = 0;
};

// The error output without the key trace's lines.
std::string WithoutKeyTrace(const std::string& output);

}  // namespace tripfield::testing
