#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/text_file.h"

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
  bool WaitUntilListening(double seconds) const {
    return WaitForLines(WaitingLine, typed_ + 1, seconds);
  }
  // Counts a key just typed and waits until the game has taken it; false after `seconds`.
  bool Typed(double seconds) { return WaitForLines(TakenLine, ++typed_, seconds); }

  static bool IsTraceLine(const std::string& line) {
    return line == WaitingLine || line == TakenLine;
  }

 private:
  static constexpr const char* WaitingLine = "tripfield: waiting for a key";
  static constexpr const char* TakenLine = "tripfield: key taken";

  // A few milliseconds between looks keep a key close behind the wait it answers.
  bool WaitForLines(const std::string& wanted, std::size_t count, double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      std::istringstream in(ReadText(path_));
      std::size_t seen = 0;
      for (std::string line; std::getline(in, line);) {
        if (line == wanted) ++seen;
      }
      if (seen >= count) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  const std::filesystem::path path_;
  std::size_t typed_ = 0;
};

// The error output without the key trace's lines.
inline std::string WithoutKeyTrace(const std::string& output) {
  std::istringstream in(output);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (!KeyTraceReader::IsTraceLine(line)) kept += line + "\n";
  }
  return kept;
}

}  // namespace tripfield::testing
