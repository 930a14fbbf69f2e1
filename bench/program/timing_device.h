#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bench/program/play_log.h"
#include "sound/device/forwarding_device.h"
#include "sound/openal/openal_device.h"

namespace tripfield::bench {

// Buffers made from files: how many, and how long each took to decode and hand to OpenAL.
struct LoadTimes {
  long count = 0;
  double totalSeconds = 0;
  double maxSeconds = 0;
};

// The real OpenAL Soft device, with every successful Play written down as it returns. The game
// runs on its own thread; another thread reads the record while it grows.
class TimingDevice : public ForwardingDevice {
 public:
  explicit TimingDevice(OpenAlDevice& openal) : ForwardingDevice(openal), openal_(openal) {}

  PlayLog& Plays() { return plays_; }
  // What OpenAL Soft reported as its output latency when the device was opened.
  std::optional<double> LatencyAtOpen();
  LoadTimes Loads();

  DeviceRef DirectSoundCreate(RootRef root, const std::string& deviceId) override;
  BufferRef CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                      const BufferDesc& desc, const WaveFormat& format) override;
  BufferRef DuplicateSoundBuffer(DeviceRef device, BufferRef original) override;
  bool Play(BufferRef buffer, std::uint32_t flags) override;

 private:
  OpenAlDevice& openal_;
  std::mutex mutex_;
  std::map<std::uint32_t, std::string> files_;  // buffer id -> file; written on the game's thread
  PlayLog plays_;
  std::optional<double> latencyAtOpen_;
  LoadTimes loads_;
};

}  // namespace tripfield::bench
