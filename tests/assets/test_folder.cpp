/*
 * Gives the tests plain reading, writing and listing of a temporary folder, and repeatable
 * wave-like contents. Write and Read throw on failure, so a broken setup stops the test instead of
 * passing for a result. Snapshot relies on Read for ordinary files.
 */
#include "test_folder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tripfield {

namespace fs = std::filesystem;

void TestFolder::Write(const std::string& name, std::string_view bytes) const {
  std::ofstream file(Path() / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + name);
}

std::string TestFolder::Read(const std::string& name) const {
  std::ifstream file(Path() / name, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + name);
  std::ostringstream bytes;
  // Streaming an empty buffer would set the fail bit on `bytes`, so an empty file is passed over.
  if (file.peek() != std::ifstream::traits_type::eof()) bytes << file.rdbuf();
  return bytes.str();
}

bool TestFolder::Exists(const std::string& name) const {
  std::error_code error;
  // The link itself is looked at, not its target, so a dangling link exists.
  return fs::symlink_status(Path() / name, error).type() != fs::file_type::not_found;
}

std::map<std::string, std::string> TestFolder::Snapshot() const {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(Path())) {
    std::string name = entry.path().filename().string();
    // Links are tested first, since is_directory follows them.
    if (entry.is_symlink()) {
      entries[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "<folder>";
    } else {
      entries[name] = Read(name);
    }
  }
  return entries;
}

std::string WaveBytes(std::size_t size, unsigned seed) {
  std::string bytes = "RIFF....WAVEfmt ";
  // Below 16 bytes this cuts the wave-like start short, and the loop then adds nothing.
  bytes.resize(size);
  // A fixed seed gives the same bytes in every run.
  std::mt19937 generator(seed);
  for (std::size_t i = 16; i < size; ++i)
    bytes[i] = static_cast<char>(generator() & 0xFF);
  return bytes;
}

}  // namespace tripfield
