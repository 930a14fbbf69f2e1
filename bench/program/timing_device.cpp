/*
 * Each override calls the forwarding device first and records the outcome only if it succeeded.
 * Loading or duplicating a buffer stores its file name under the buffer's id, and Play looks that
 * name up for the play log. One mutex guards the names, load figures and latency, which readers
 * get as copies.
 */
#include "bench/program/timing_device.h"

#include <algorithm>
#include <filesystem>

namespace tripfield::bench {

std::optional<double> TimingDevice::LatencyAtOpen() {
  std::lock_guard lock(mutex_);
  return latencyAtOpen_;
}

LoadTimes TimingDevice::Loads() {
  std::lock_guard lock(mutex_);
  return loads_;
}

DeviceRef TimingDevice::DirectSoundCreate(RootRef root, const std::string& deviceId) {
  const DeviceRef device = ForwardingDevice::DirectSoundCreate(root, deviceId);
  if (device) {
    const std::optional<double> latency = openal_.OutputLatencySeconds();
    std::lock_guard lock(mutex_);
    latencyAtOpen_ = latency;
  }
  return device;
}

BufferRef TimingDevice::CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                                  const BufferDesc& desc,
                                                  const WaveFormat& format) {
  const auto start = SteadyClock::now();
  const BufferRef buffer = ForwardingDevice::CreateSoundBufferFromFile(device, path, desc, format);
  // Taken before the lock, so time spent waiting for a reader does not count as loading.
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  if (buffer) {
    std::lock_guard lock(mutex_);
    ++loads_.count;
    loads_.totalSeconds += seconds;
    loads_.maxSeconds = std::max(loads_.maxSeconds, seconds);
    files_[buffer.id] = std::filesystem::path(path).filename().string();
  }
  return buffer;
}

BufferRef TimingDevice::DuplicateSoundBuffer(DeviceRef device, BufferRef original) {
  const BufferRef copy = ForwardingDevice::DuplicateSoundBuffer(device, original);
  if (copy) {
    std::lock_guard lock(mutex_);
    // The copy has an id of its own, so Play needs a second entry to find the name.
    files_[copy.id] = files_[original.id];
  }
  return copy;
}

bool TimingDevice::Play(BufferRef buffer, std::uint32_t flags) {
  const bool playing = ForwardingDevice::Play(buffer, flags);
  if (playing) {
    std::string file;
    {
      // The name is copied out so that the lock is released before the play log is called.
      std::lock_guard lock(mutex_);
      file = files_[buffer.id];
    }
    plays_.Played(file);
  }
  return playing;
}

}  // namespace tripfield::bench
