// Encoding a sound folder against a plain copy of the same files: the encoder copies each file
// once, writing its mask on the way, and writes the index once, so the two should be close.
// bench/encode/run pairs the tool itself with cp on the whole pack and on 2000 files.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "assets/encoder.h"
#include "platform/simulated/simulated_platform.h"
#include "platform/simulated/virtual_clock.h"

namespace tripfield {
namespace {

namespace fs = std::filesystem;

constexpr int FileCount = 60;
constexpr std::size_t FileSize = 100 * 1024;

// A folder of wave-sized files, removed at the end of the benchmark.
class SoundFolder {
 public:
  SoundFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("tripfield-encode-bench-" + std::to_string(random()));
    fs::create_directories(path_);
    std::mt19937 generator(1);
    std::string bytes(FileSize, '\0');
    for (int i = 0; i < FileCount; ++i) {
      for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
      std::ofstream(path_ / ("sound" + std::to_string(i) + ".wav"), std::ios::binary)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }
  ~SoundFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  SoundFolder(const SoundFolder&) = delete;
  SoundFolder& operator=(const SoundFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void BM_EncodeWaveFiles(benchmark::State& state) {
  SoundFolder folder;
  VirtualClock clock;
  SimulatedPlatform platform(clock);
  const std::string appPath = folder.Path().string() + "/";
  for (auto _ : state) {
    EncodeReport report = EncodeWaveFiles(appPath, platform);
    if (!report.Complete()) state.SkipWithError("encoding failed");
    benchmark::DoNotOptimize(report);
  }
  state.SetBytesProcessed(state.iterations() * FileCount * static_cast<std::int64_t>(FileSize));
}
BENCHMARK(BM_EncodeWaveFiles)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state) {
  SoundFolder folder;
  for (auto _ : state) {
    for (int i = 0; i < FileCount; ++i) {
      fs::path destination = folder.Path() / (std::to_string(1001 + i) + ".VXA");
      // Removed first, as the encoder does: overwriting in place makes ext4 flush the old
      // blocks (auto_da_alloc), which would time the disk rather than the copy.
      fs::remove(destination);
      fs::copy_file(folder.Path() / ("sound" + std::to_string(i) + ".wav"), destination);
    }
  }
  state.SetBytesProcessed(state.iterations() * FileCount * static_cast<std::int64_t>(FileSize));
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tripfield
