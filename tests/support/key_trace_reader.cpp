/*
 * Follows a game's key trace by rereading its error output until enough lines of one kind have
 * appeared. The count typed_ links the two waits: call WaitUntilListening, send the key, then call
 * Typed, which moves the count on for the next round.
 */
#include "tests/support/key_trace_reader.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "tests/support/text_file.h"

namespace tripfield::testing {

namespace {

constexpr const char* WaitingLine = "tripfield: waiting for a key";
constexpr const char* TakenLine = "tripfield: key taken";

bool IsTraceLine(const std::string& line) {
  return line == WaitingLine || line == TakenLine;
}

std::size_t CountLines(const std::filesystem::path& path, const std::string& wanted) {
  std::istringstream in(ReadText(path));
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);)
    if (line == wanted) ++count;
  return count;
}

// A few milliseconds between looks keep a key close behind the wait it answers.
bool WaitForLines(const std::filesystem::path& path, const std::string& line, std::size_t count,
                  double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (CountLines(path, line) < count) {
    // Checked after the count, so even a wait of zero seconds looks once.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

bool KeyTraceReader::WaitUntilListening(double seconds) const {
  // With two keys typed, this waits for the third waiting line.
  return WaitForLines(path_, WaitingLine, typed_ + 1, seconds);
}

bool KeyTraceReader::Typed(double seconds) {
  // The count stays raised even when the wait times out.
  ++typed_;
  return WaitForLines(path_, TakenLine, typed_, seconds);
}

std::string WithoutKeyTrace(const std::string& output) {
  std::istringstream in(output);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    // getline drops the newline, so each kept line gets one back, even a last line that had none.
    if (!IsTraceLine(line)) kept += line + "\n";
  }
  return kept;
}

}  // namespace tripfield::testing
