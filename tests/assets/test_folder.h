#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tripfield {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as the engine's AppPath: with its trailing "/".
  std::string AppPath() const { return path_.string() + "/"; }

  void Write(const std::string& name, std::string_view bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

  // Every entry, by name: a file's bytes, a link as "-> target", a folder as "<folder>".
  std::map<std::string, std::string> Snapshot() const;

 private:
  std::filesystem::path path_;
};

// `size` bytes that differ from file to file, starting like a wave file when size allows.
std::string WaveBytes(std::size_t size, unsigned seed);

}  // namespace tripfield
