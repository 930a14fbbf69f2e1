#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tripfield::fuzz {

// A folder of its own under the system's temporary folder, for the whole fuzzing run: libFuzzer
// calls a target once per input in one process, and making a folder per input would cost more
// than the input itself. Removed when the process ends normally.
class FuzzFolder {
 public:
  explicit FuzzFolder(const std::string& prefix);
  ~FuzzFolder();
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as the engine names it: with a "/" at its end.
  std::string AppPath() const { return path_.string() + "/"; }
  // Removes everything inside the folder, the folder stays.
  void Empty() const;

 private:
  std::filesystem::path path_;
};

// Writes exactly these bytes; aborts when it cannot, since every later check would be void.
void WriteBytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& path);

// Stops the run with a message: libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(const std::string& what);

}  // namespace tripfield::fuzz
