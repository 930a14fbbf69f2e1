#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "sound/device/audio_device.h"
#include "sound/device/sample_budget.h"

namespace tripfield {

struct OpenAlState;

// The real sound device, on OpenAL Soft. DirectSoundCreate opens OpenAL Soft's default device
// (or the one named) and fails when there is none: OpenAL Soft does not fall back to silence.
//
// Units are DirectSound's throughout. Volume v becomes the gain 10^(v/2000); a pan places the
// source to one side of the listener so that the far side loses |pan| hundredths of a dB; a
// frequency becomes the pitch f / the file's rate; byte offsets count in the file's own frames.
// DirectSound's space is left-handed (z forward), OpenAL's right-handed (-z forward): z is
// negated at this boundary. Stereo files keep their channels apart (two mono AL buffers, one
// source each); a stereo file loaded with DSBCAPS_CTRL3D is downmixed to mono, because OpenAL
// spatialises mono sources only.
class OpenAlDevice : public AudioDevice {
 public:
  OpenAlDevice();
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  // A device whose DirectSoundCreate opens OpenAL Soft's loopback device: stereo float output at
  // `sampleRate`, without HRTF or limiter, mixed only when Render asks. Null when OpenAL Soft
  // offers no loopback or the rate is unusable. Its decoded samples share `sampleBudgetBytes`.
  static std::unique_ptr<OpenAlDevice> CreateLoopback(
      int sampleRate, std::uint64_t sampleBudgetBytes = DecodedSampleBudgetBytes);
  // The next `frames` frames of the loopback mix, interleaved left and right; empty when this is
  // not an open loopback device.
  std::vector<float> Render(int frames);
  // The device's own report of the delay from mix to speaker, when it gives one.
  std::optional<double> OutputLatencySeconds();

  RootRef CreateRoot() override;
  DeviceRef DirectSoundCreate(RootRef root, const std::string& deviceId) override;
  bool SetCooperativeLevel(DeviceRef device, std::int32_t level) override;

  BufferRef CreateSoundBuffer(DeviceRef device, const BufferDesc& desc,
                              const WaveFormat& format) override;
  BufferRef CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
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

 private:
  explicit OpenAlDevice(std::optional<int> loopbackRate);

  std::unique_ptr<OpenAlState> state_;
};

}  // namespace tripfield
