#pragma once

// Private to the OpenAL back end: the objects behind the handles of OpenAlDevice.

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sound/device/audio_device.h"
#include "sound/device/wave_decoder.h"
#include "sound/openal/openal_pause.h"
#include "sound/openal/openal_sample_cache.h"

namespace tripfield {

// A point or direction in DirectSound's space (x right, y up, z forward).
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// The AL buffers of one loaded file, shared by the buffer made from it and all its duplicates.
// A mono file (or a stereo file wanted in 3D, downmixed) is one AL buffer; any other stereo file
// is two mono AL buffers, left and right, so that each channel can be panned on its own as
// DirectSound does.
struct AlSamples {
  std::vector<ALuint> channels;
  int sampleRate = 0;
  FileFrames file;          // byte offsets count in the file's own frames
  std::uint32_t bytes = 0;  // held by OpenAL
  SampleBudget::Claim claim;

  AlSamples() = default;
  AlSamples(const AlSamples&) = delete;
  AlSamples& operator=(const AlSamples&) = delete;
  ~AlSamples();
};

struct Spatial {
  Vec3 position;
  float minDistance = 1.0f;
  std::optional<Vec3> pendingPosition;
  std::optional<float> pendingMinDistance;
};

// One secondary buffer: one AL source per channel of its samples.
struct SoundBuffer {
  std::shared_ptr<const AlSamples> samples;
  std::vector<ALuint> sources;
  std::uint32_t flags = 0;
  std::int32_t volume = 0;
  std::int32_t pan = 0;
  std::uint32_t frequency = 0;
  bool is3D = false;  // placed in the world once its 3D buffer was asked for
  Spatial spatial;

  SoundBuffer() = default;
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;
  ~SoundBuffer();
};

struct ListenerState {
  Vec3 position;
  Vec3 front{0.0f, 0.0f, 1.0f};
  Vec3 top{0.0f, 1.0f, 0.0f};
  float distanceFactor = 1.0f;
  float rolloffFactor = 1.0f;
  std::optional<Vec3> pendingPosition;
  std::optional<std::pair<Vec3, Vec3>> pendingOrientation;
  std::optional<float> pendingDistanceFactor;
  std::optional<float> pendingRolloffFactor;
};

struct OpenAlState {
  std::optional<int> loopbackRate;  // set: the device is OpenAL Soft's loopback at this rate
  std::uint32_t nextId = 1;
  std::set<std::uint32_t> roots;

  std::uint32_t deviceId = 0;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool hasEfx = false;
  std::unique_ptr<DevicePause> pause;  // null for the loopback device or when it cannot pause
  std::int32_t cooperativeLevel = 0;

  std::uint32_t primaryId = 0;
  std::uint32_t primaryFlags = 0;
  bool primaryPlaying = false;
  WaveFormat primaryFormat;

  std::uint32_t listenerId = 0;
  ListenerState listener;

  std::map<std::uint32_t, std::unique_ptr<SoundBuffer>> buffers;
  SampleBudget budget;
  SampleCache recent;
  std::map<std::uint32_t, std::uint32_t> buffers3D;  // 3D handle -> its buffer

  OpenAlState() = default;
  OpenAlState(const OpenAlState&) = delete;
  OpenAlState& operator=(const OpenAlState&) = delete;
  ~OpenAlState();

  std::uint32_t NewId() { return nextId++; }
  // Makes the context current for the AL calls that follow and clears any stale AL error.
  bool MakeCurrent();
  bool HasDevice(DeviceRef ref) const { return ref.id != 0 && ref.id == deviceId; }
  bool IsPrimary(BufferRef ref) const { return ref.id != 0 && ref.id == primaryId; }
  bool IsListener(ListenerRef ref) const { return ref.id != 0 && ref.id == listenerId; }
  // The buffer behind a handle with the context made current, or null.
  SoundBuffer* Find(BufferRef ref);
  SoundBuffer* Find(Buffer3DRef ref);
};

// AL buffers for a wave file, decoded straight into them: its channels kept apart, or mixed to
// one when `toMono`. Null when the decoder or OpenAL refuses them, with `overBudget` when only
// `budget` stood in the way.
struct AlLoad {
  std::shared_ptr<const AlSamples> samples;
  bool overBudget = false;
};
AlLoad LoadAlSamples(const std::string& path, bool toMono, SampleBudget& budget);
// A new buffer with one fresh AL source on each AL buffer of `samples`. Null when OpenAL has no
// more sources.
std::unique_ptr<SoundBuffer> MakeSoundBuffer(std::shared_ptr<const AlSamples> samples,
                                             std::uint32_t flags);
// Pushes a buffer's volume, pan, frequency and placement to its AL sources.
void ApplyMix(const SoundBuffer& buffer, const ListenerState& listener);
// Pushes the listener's settings (not the pending ones) to OpenAL.
void ApplyListener(const OpenAlState& state);
ALint SourceState(const SoundBuffer& buffer);
inline bool AlOk() {
  return alGetError() == AL_NO_ERROR;
}

}  // namespace tripfield
