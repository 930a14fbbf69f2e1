#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tripfield {

// The services of the sound device, with DirectSound's calls, meanings and units: volume and pan
// in hundredths of a decibel, frequency in samples per second, positions as byte offsets into a
// buffer's own data. Every call can fail; a call that creates something answers an empty
// handle, the others answer false or an empty optional.

inline constexpr std::int32_t DSSCL_PRIORITY = 2;
inline constexpr std::uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
inline constexpr std::uint32_t DSBCAPS_STATIC = 0x2;
inline constexpr std::uint32_t DSBCAPS_LOCSOFTWARE = 0x8;
inline constexpr std::uint32_t DSBCAPS_CTRL3D = 0x10;
inline constexpr std::uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
inline constexpr std::uint32_t DSBCAPS_CTRLPAN = 0x40;
inline constexpr std::uint32_t DSBCAPS_CTRLVOLUME = 0x80;
inline constexpr std::uint32_t DSBPLAY_LOOPING = 0x1;
inline constexpr std::uint32_t DSBSTATUS_PLAYING = 0x1;
inline constexpr std::int32_t DS3D_IMMEDIATE = 0;
inline constexpr std::int32_t DS3D_DEFERRED = 1;
inline constexpr std::int16_t WAVE_FORMAT_PCM = 1;

// Limits of the buffer calls; a value outside them makes the call fail.
inline constexpr std::int32_t DSBVOLUME_MIN = -10000;
inline constexpr std::int32_t DSBVOLUME_MAX = 0;
inline constexpr std::int32_t DSBPAN_LEFT = -10000;
inline constexpr std::int32_t DSBPAN_RIGHT = 10000;
inline constexpr std::int32_t DSBFREQUENCY_ORIGINAL = 0;  // back to the buffer's own rate
inline constexpr std::int32_t DSBFREQUENCY_MIN = 100;
inline constexpr std::int32_t DSBFREQUENCY_MAX = 200000;

// The wave format record, field for field.
struct WaveFormat {
  std::int16_t FormatTag = 0;
  std::int16_t Channels = 0;
  std::int32_t SamplesPerSec = 0;
  std::int32_t AvgBytesPerSec = 0;
  std::int16_t BlockAlign = 0;
  std::int16_t BitsPerSample = 0;
  std::int16_t Size = 0;
  std::int32_t Extra = 0;
  bool operator==(const WaveFormat&) const = default;
};

// The buffer description: only the capability flags matter.
struct BufferDesc {
  std::uint32_t Flags = 0;
  bool operator==(const BufferDesc&) const = default;
};

// A handle to a device object; 0 is none. The tag keeps the kinds apart.
template <typename Tag>
struct Handle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Handle&) const = default;
};
using RootRef = Handle<struct RootTag>;
using DeviceRef = Handle<struct DeviceTag>;
using BufferRef = Handle<struct BufferTag>;
using ListenerRef = Handle<struct ListenerTag>;
using Buffer3DRef = Handle<struct Buffer3DTag>;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // The root object and, from it, the default output device (an empty identifier).
  virtual RootRef CreateRoot() = 0;
  virtual DeviceRef DirectSoundCreate(RootRef root, const std::string& deviceId) = 0;
  virtual bool SetCooperativeLevel(DeviceRef device, std::int32_t level) = 0;

  virtual BufferRef CreateSoundBuffer(DeviceRef device, const BufferDesc& desc,
                                      const WaveFormat& format) = 0;
  // A buffer holding the sound of the wave file at `path`; the records describe the buffer
  // wanted, the sound keeps the file's own format.
  virtual BufferRef CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                              const BufferDesc& desc, const WaveFormat& format) = 0;
  // A buffer that says the recordings at `paths` one after another as one phrase, when the
  // device speaks each of them itself, from its text; none otherwise, and the caller plays the
  // files one by one. No DirectSound call: only a voice in front of the device makes one.
  virtual BufferRef CreatePhraseBuffer(DeviceRef /*device*/,
                                       const std::vector<std::string>& /*paths*/,
                                       const BufferDesc& /*desc*/, const WaveFormat& /*format*/) {
    return {};
  }
  // A new buffer on the same samples, with its own position, volume, pan, frequency and play
  // state; the samples are not copied.
  virtual BufferRef DuplicateSoundBuffer(DeviceRef device, BufferRef original) = 0;
  // Stops the buffer and frees it; its samples go when no duplicate uses them.
  virtual void Release(BufferRef buffer) = 0;

  // Plays from the current position; flags 0 or DSBPLAY_LOOPING.
  virtual bool Play(BufferRef buffer, std::uint32_t flags) = 0;
  // Stops and keeps the position.
  virtual bool Stop(BufferRef buffer) = 0;
  virtual std::optional<std::uint32_t> GetStatus(BufferRef buffer) = 0;
  virtual bool SetCurrentPosition(BufferRef buffer, std::uint32_t offset) = 0;
  virtual bool SetVolume(BufferRef buffer, std::int32_t volume) = 0;
  virtual bool SetPan(BufferRef buffer, std::int32_t pan) = 0;
  virtual bool SetFrequency(BufferRef buffer, std::int32_t frequency) = 0;
  virtual std::optional<std::uint32_t> GetFrequency(BufferRef buffer) = 0;
  // The mixer's output format; only the primary buffer takes it.
  virtual bool SetFormat(BufferRef primary, const WaveFormat& format) = 0;

  // 3D. DirectSound's space: x right, y up, z forward.
  virtual ListenerRef GetDirectSound3DListener(BufferRef primary) = 0;
  virtual bool SetDistanceFactor(ListenerRef listener, float factor, std::int32_t apply) = 0;
  virtual bool SetRolloffFactor(ListenerRef listener, float factor, std::int32_t apply) = 0;
  virtual bool SetListenerPosition(ListenerRef listener, float x, float y, float z,
                                   std::int32_t apply) = 0;
  virtual bool SetListenerOrientation(ListenerRef listener, float frontX, float frontY,
                                      float frontZ, float topX, float topY, float topZ,
                                      std::int32_t apply) = 0;
  virtual bool CommitDeferredSettings(ListenerRef listener) = 0;
  // Needs a buffer created with DSBCAPS_CTRL3D.
  virtual Buffer3DRef GetDirectSound3DBuffer(BufferRef buffer) = 0;
  virtual void Release(Buffer3DRef buffer3D) = 0;
  virtual bool SetPosition(Buffer3DRef buffer3D, float x, float y, float z, std::int32_t apply) = 0;
  // The one-value distance setting: the distance within which the sound is at full volume.
  virtual bool SetMinDistance(Buffer3DRef buffer3D, float distance, std::int32_t apply) = 0;
};

}  // namespace tripfield
