#pragma once

#include <filesystem>
#include <string>

namespace tripfield::testing {

struct ToneSpec {
  double seconds = 0.5;
  int sampleRate = 22050;
  int channels = 1;
  int bitsPerSample = 16;  // 8, 16, 24 or 32 (float)
  double frequency = 440;
  double amplitude = 0.5;
};

// Writes a sine tone as a wave file; the folder must exist.
void WriteTone(const std::filesystem::path& path, const ToneSpec& spec = {});

// A folder of its own under the system's temporary folder, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as the program names it: with a "/" at its end.
  std::string AppPath() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

}  // namespace tripfield::testing
