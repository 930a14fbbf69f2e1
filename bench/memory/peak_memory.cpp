// Loads recordings through the real device (OpenAL Soft's default device; ALSOFT_DRIVERS=null
// needs no sound card) and prints the process's peak resident memory, VmHWM, against the
// sample budget. One case per run, so that each peak is its own:
//
//   tripfield-peak-memory limit16|limit24|five200 FOLDER
//
// limit16 and limit24 load one stereo recording at the decoder's length limit (ten minutes at
// 192 kHz) as 16- and 24-bit PCM; five200 loads five 200 MB recordings one after another, each
// released before the next. The files are written into FOLDER first, a run of frames at a time.
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "sound/device/audio_device.h"
#include "sound/device/sample_budget.h"
#include "sound/openal/openal_device.h"

namespace tripfield {
namespace {

constexpr double MiB = 1024.0 * 1024.0;
constexpr std::uint32_t EngineFlags = 0xE2;  // what the engine asks for a sound without 3D
constexpr sf_count_t WriteFrames = 65536;

struct Recording {
  int rate;
  int subtype;
  sf_count_t frames;
};

// A quiet tone, so that nothing in the path could take the samples for silence.
bool WriteRecording(const std::string& path, const Recording& r) {
  SF_INFO info{};
  info.samplerate = r.rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | r.subtype;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  std::vector<int> run(static_cast<std::size_t>(WriteFrames) * 2);
  for (sf_count_t done = 0; done < r.frames;) {
    const sf_count_t n = std::min(WriteFrames, r.frames - done);
    for (sf_count_t f = 0; f < n; ++f) {
      const double t = static_cast<double>(done + f) / r.rate;
      const auto v = static_cast<int>(std::lround(0.25 * std::sin(6.283185307 * 440.0 * t) * 2e9));
      run[static_cast<std::size_t>(2 * f)] = v;
      run[static_cast<std::size_t>(2 * f + 1)] = -v;
    }
    if (sf_writef_int(file, run.data(), n) != n) {
      sf_close(file);
      return false;
    }
    done += n;
  }
  return sf_close(file) == 0;
}

double StatusMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
  }
  return -1.0;
}

// Sets VmHWM back to what is resident now (Linux's clear_refs 5), so that writing the files
// does not count; fails harmlessly where the kernel does not offer it.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

int Run(const std::string& which, const std::string& folder) {
  std::vector<std::string> paths;
  Recording recording{};
  const sf_count_t limitFrames = 192000LL * 60 * 10;
  if (which == "limit16") {
    recording = {192000, SF_FORMAT_PCM_16, limitFrames};
    paths = {folder + "/limit16.wav"};
  } else if (which == "limit24") {
    recording = {192000, SF_FORMAT_PCM_24, limitFrames};
    paths = {folder + "/limit24.wav"};
  } else if (which == "five200") {
    recording = {48000, SF_FORMAT_PCM_16, 50000000};  // 200,000,000 bytes of samples each
    for (int i = 1; i <= 5; ++i)
      paths.push_back(folder + "/long" + std::to_string(i) + ".wav");
  } else {
    std::fprintf(stderr, "usage: tripfield-peak-memory limit16|limit24|five200 FOLDER\n");
    return 2;
  }
  if (!WriteRecording(paths.front(), recording)) {
    std::fprintf(stderr, "cannot write %s\n", paths.front().c_str());
    return 1;
  }
  // Further files are links to the first: the device reads each name as a file of its own.
  for (std::size_t i = 1; i < paths.size(); ++i) {
    unlink(paths[i].c_str());
    if (link(paths.front().c_str(), paths[i].c_str()) != 0) return 1;
  }

  OpenAlDevice device;
  const DeviceRef sound = device.DirectSoundCreate(device.CreateRoot(), "");
  if (!sound) {
    std::fprintf(stderr, "no OpenAL device (set ALSOFT_DRIVERS=null)\n");
    return 1;
  }
  const bool reset = ResetPeak();
  const double before = StatusMiB("VmHWM");
  int loaded = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& path : paths) {
    const BufferRef buffer = device.CreateSoundBufferFromFile(
        sound, path, BufferDesc{EngineFlags},
        WaveFormat{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 24, 0});
    if (buffer) ++loaded;
    device.Release(buffer);
  }
  const double decoded = static_cast<double>(recording.frames) * 4 / MiB;
  const double budget = static_cast<double>(DecodedSampleBudgetBytes) / MiB;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double peak = StatusMiB("VmHWM");
  const double goal = budget + 64;
  std::printf("%-8s %5zu %9.1f %6d %8.1f %8.1f %8.1f %8.1f %7.2f  %s%s\n", which.c_str(),
              paths.size(), decoded, loaded, before, peak, StatusMiB("VmRSS"), goal, took.count(),
              peak < goal ? "yes" : "NO",
              reset ? "" : " (peak not reset: includes writing the files)");
  for (const std::string& path : paths)
    unlink(path.c_str());
  return loaded == static_cast<int>(paths.size()) ? 0 : 1;
}

}  // namespace
}  // namespace tripfield

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tripfield-peak-memory limit16|limit24|five200 FOLDER\n");
    return 2;
  }
  return tripfield::Run(argv[1], argv[2]);
}
