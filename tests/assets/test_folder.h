#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "tests/support/wave_writer.h"

namespace tripfield {

// A fresh folder under the system's temporary folder, removed with everything in it, with the
// file handling the encoder's tests need.
class TestFolder : public testing::TempFolder {
 public:
  void Write(const std::string& name, std::string_view bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

  // Every entry, by name: a file's bytes, a link as "-> target", a folder as "<folder>".
  std::map<std::string, std::string> Snapshot() const;
};

// `size` bytes that differ from file to file, starting like a wave file when size allows.
std::string WaveBytes(std::size_t size, unsigned seed);

}  // namespace tripfield
