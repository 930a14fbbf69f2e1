#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sound/device/audio_device.h"

namespace tripfield {

// A device in front of another one that hands every call on unchanged: a decorator derives from
// it and overrides only the calls it changes.
class ForwardingDevice : public AudioDevice {
 public:
  explicit ForwardingDevice(AudioDevice& inner) : inner_(&inner) {}

  AudioDevice& Inner() { return *inner_; }

  RootRef CreateRoot() override;
  DeviceRef DirectSoundCreate(RootRef root, const std::string& deviceId) override;
  bool SetCooperativeLevel(DeviceRef device, std::int32_t level) override;
  BufferRef CreateSoundBuffer(DeviceRef device, const BufferDesc& desc,
                              const WaveFormat& format) override;
  BufferRef CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                      const BufferDesc& desc, const WaveFormat& format) override;
  BufferRef CreatePhraseBuffer(DeviceRef device, const std::vector<std::string>& paths,
                               const BufferDesc& desc, const WaveFormat& format) override;
  BufferRef DuplicateSoundBuffer(DeviceRef device, BufferRef original) override;
  void Release(BufferRef buffer) override;
  bool Play(BufferRef buffer, std::uint32_t flags) override;
  bool Stop(BufferRef buffer) override;
  std::optional<std::uint32_t> GetStatus(BufferRef buffer) override;
  bool SetCurrentPosition(BufferRef buffer, std::uint32_t offset) override;
  bool SetVolume(BufferRef buffer, std::int32_t volume) override;
  bool SetPan(BufferRef buffer, std::int32_t pan) override;
  bool SetFrequency(BufferRef buffer, std::int32_t frequency) override;
  std::optional<std::uint32_t> GetFrequency(BufferRef buffer) override;
  bool SetFormat(BufferRef primary, const WaveFormat& format) override;
  ListenerRef GetDirectSound3DListener(BufferRef primary) override;
  bool SetDistanceFactor(ListenerRef listener, float factor, std::int32_t apply) override;
  bool SetRolloffFactor(ListenerRef listener, float factor, std::int32_t apply) override;
  bool SetListenerPosition(ListenerRef listener, float x, float y, float z,
                           std::int32_t apply) override;
  bool SetListenerOrientation(ListenerRef listener, float frontX, float frontY, float frontZ,
                              float topX, float topY, float topZ, std::int32_t apply) override;
  bool CommitDeferredSettings(ListenerRef listener) override;
  Buffer3DRef GetDirectSound3DBuffer(BufferRef buffer) override;
  void Release(Buffer3DRef buffer3D) override;
  bool SetPosition(Buffer3DRef buffer3D, float x, float y, float z, std::int32_t apply) override;
  bool SetMinDistance(Buffer3DRef buffer3D, float distance, std::int32_t apply) override;

 protected:
  // For a decorator that makes its inner device only once it is built.
  void ForwardTo(AudioDevice& inner) { inner_ = &inner; }
  // Runs before each call is handed on: a decorator that must act before every call (settle a
  // clock, say) overrides this rather than every call.
  virtual void BeforeEachCall() {}

 private:
  AudioDevice* inner_;
};

}  // namespace tripfield
