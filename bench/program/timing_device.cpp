#include "bench/program/timing_device.h"

#include <algorithm>
#include <filesystem>

#include "speech/sound_files.h"

namespace tripfield::bench {

std::optional<PlayRecord> TimingDevice::WaitForPlay(const std::string& file,
                                                    SteadyClock::time_point after,
                                                    std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  std::optional<PlayRecord> found;
  auto seen = [&] {
    // Plays are written in time order, by the game's one thread.
    auto hit = std::find_if(plays_.begin(), plays_.end(), [&](const PlayRecord& play) {
      return play.steady >= after && SameSoundFileName(play.file, file);
    });
    if (hit != plays_.end()) found = *hit;
    return found.has_value();
  };
  played_.wait_for(lock, timeout, seen);
  return found;
}

std::optional<PlayRecord> TimingDevice::FirstPlay() {
  std::lock_guard lock(mutex_);
  if (plays_.empty()) return std::nullopt;
  return plays_.front();
}

std::optional<double> TimingDevice::LatencyAtOpen() {
  std::lock_guard lock(mutex_);
  return latencyAtOpen_;
}

LoadTimes TimingDevice::Loads() {
  std::lock_guard lock(mutex_);
  return loads_;
}

DeviceRef TimingDevice::DirectSoundCreate(RootRef root, const std::string& deviceId) {
  const DeviceRef device = inner_.DirectSoundCreate(root, deviceId);
  if (device) {
    const std::optional<double> latency = inner_.OutputLatencySeconds();
    std::lock_guard lock(mutex_);
    latencyAtOpen_ = latency;
  }
  return device;
}

BufferRef TimingDevice::CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                                  const BufferDesc& desc,
                                                  const WaveFormat& format) {
  const auto start = SteadyClock::now();
  const BufferRef buffer = inner_.CreateSoundBufferFromFile(device, path, desc, format);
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
  const BufferRef copy = inner_.DuplicateSoundBuffer(device, original);
  if (copy) {
    std::lock_guard lock(mutex_);
    files_[copy.id] = files_[original.id];
  }
  return copy;
}

bool TimingDevice::Play(BufferRef buffer, std::uint32_t flags) {
  const bool playing = inner_.Play(buffer, flags);
  // Taken before the lock: the time is the moment the source plays, not when the log is free.
  const auto steady = SteadyClock::now();
  const auto wall = std::chrono::system_clock::now();
  if (playing) {
    {
      std::lock_guard lock(mutex_);
      plays_.push_back({files_[buffer.id], steady, wall});
    }
    played_.notify_all();
  }
  return playing;
}

}  // namespace tripfield::bench
