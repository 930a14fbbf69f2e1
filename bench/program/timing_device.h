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
#include "sound/device/audio_device.h"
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
class TimingDevice : public AudioDevice {
 public:
  explicit TimingDevice(OpenAlDevice& inner) : inner_(inner) {}

  PlayLog& Plays() { return plays_; }
  // What OpenAL Soft reported as its output latency when the device was opened.
  std::optional<double> LatencyAtOpen();
  LoadTimes Loads();

  RootRef CreateRoot() override { return inner_.CreateRoot(); }
  DeviceRef DirectSoundCreate(RootRef root, const std::string& deviceId) override;
  bool SetCooperativeLevel(DeviceRef device, std::int32_t level) override {
    return inner_.SetCooperativeLevel(device, level);
  }

  BufferRef CreateSoundBuffer(DeviceRef device, const BufferDesc& desc,
                              const WaveFormat& format) override {
    return inner_.CreateSoundBuffer(device, desc, format);
  }
  BufferRef CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                      const BufferDesc& desc, const WaveFormat& format) override;
  BufferRef DuplicateSoundBuffer(DeviceRef device, BufferRef original) override;
  void Release(BufferRef buffer) override { inner_.Release(buffer); }

  bool Play(BufferRef buffer, std::uint32_t flags) override;
  bool Stop(BufferRef buffer) override { return inner_.Stop(buffer); }
  std::optional<std::uint32_t> GetStatus(BufferRef buffer) override {
    return inner_.GetStatus(buffer);
  }
  bool SetCurrentPosition(BufferRef buffer, std::uint32_t offset) override {
    return inner_.SetCurrentPosition(buffer, offset);
  }
  bool SetVolume(BufferRef buffer, std::int32_t volume) override {
    return inner_.SetVolume(buffer, volume);
  }
  bool SetPan(BufferRef buffer, std::int32_t pan) override { return inner_.SetPan(buffer, pan); }
  bool SetFrequency(BufferRef buffer, std::int32_t frequency) override {
    return inner_.SetFrequency(buffer, frequency);
  }
  std::optional<std::uint32_t> GetFrequency(BufferRef buffer) override {
    return inner_.GetFrequency(buffer);
  }
  bool SetFormat(BufferRef primary, const WaveFormat& format) override {
    return inner_.SetFormat(primary, format);
  }

  ListenerRef GetDirectSound3DListener(BufferRef primary) override {
    return inner_.GetDirectSound3DListener(primary);
  }
  bool SetDistanceFactor(ListenerRef listener, float factor, std::int32_t apply) override {
    return inner_.SetDistanceFactor(listener, factor, apply);
  }
  bool SetRolloffFactor(ListenerRef listener, float factor, std::int32_t apply) override {
    return inner_.SetRolloffFactor(listener, factor, apply);
  }
  bool SetListenerPosition(ListenerRef listener, float x, float y, float z,
                           std::int32_t apply) override {
    return inner_.SetListenerPosition(listener, x, y, z, apply);
  }
  bool SetListenerOrientation(ListenerRef listener, float frontX, float frontY, float frontZ,
                              float topX, float topY, float topZ, std::int32_t apply) override {
    return inner_.SetListenerOrientation(listener, frontX, frontY, frontZ, topX, topY, topZ, apply);
  }
  bool CommitDeferredSettings(ListenerRef listener) override {
    return inner_.CommitDeferredSettings(listener);
  }
  Buffer3DRef GetDirectSound3DBuffer(BufferRef buffer) override {
    return inner_.GetDirectSound3DBuffer(buffer);
  }
  void Release(Buffer3DRef buffer3D) override { inner_.Release(buffer3D); }
  bool SetPosition(Buffer3DRef buffer3D, float x, float y, float z, std::int32_t apply) override {
    return inner_.SetPosition(buffer3D, x, y, z, apply);
  }
  bool SetMinDistance(Buffer3DRef buffer3D, float distance, std::int32_t apply) override {
    return inner_.SetMinDistance(buffer3D, distance, apply);
  }

 private:
  OpenAlDevice& inner_;
  std::mutex mutex_;
  std::map<std::uint32_t, std::string> files_;  // buffer id -> file; written on the game's thread
  PlayLog plays_;
  std::optional<double> latencyAtOpen_;
  LoadTimes loads_;
};

}  // namespace tripfield::bench
