/*
 * Opens the OpenAL device and context, then makes, copies and frees the sound buffers that play on
 * them. DirectSoundCreate has to succeed first, because the buffer calls check its handle. A
 * file's samples come from the recent cache or a budgeted load, become a SoundBuffer, get their
 * gain and pitch from ApplyMix, and enter the buffers map under a new id if OpenAL reported no
 * error. Later calls turn that id back into the buffer through Find, which also makes the context
 * current.
 */
#include "sound/openal/openal_device.h"

#include <algorithm>
#include <string>
#include <vector>

#include "sound/device/device_rules.h"
#include "sound/device/wave_decoder.h"
#include "sound/openal/openal_state.h"

namespace tripfield {

namespace {

constexpr int MinLoopbackRate = 8000;
constexpr int MaxLoopbackRate = 192000;
// Enough for every slot of the engine as a stereo pair, with room for copies.
constexpr ALCint MonoSources = 512;
// OpenAL Soft fades in a sound started at an offset over one mix; mixing the loopback in short
// steps keeps that fade within a real device's period (1024 frames).
constexpr int RenderChunkFrames = 256;

}  // namespace

OpenAlState::~OpenAlState() {
  if (!context) return;
  // The pause goes first: its destructor joins the watcher thread, which queries this context, and
  // resumes a paused device. The sources and AL buffers are then freed with the context current,
  // and the device closes last, since OpenAL will not close one that still has a context.
  pause.reset();
  alcMakeContextCurrent(context);
  buffers.clear();
  recent.Clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}

bool OpenAlState::MakeCurrent() {
  if (!context) return false;
  if (alcGetCurrentContext() != context && alcMakeContextCurrent(context) != ALC_TRUE) {
    return false;
  }
  // Reading the error clears it, so a check at the end of an operation does not report one left by
  // earlier calls.
  alGetError();
  return true;
}

// Null means an unknown id or a context that cannot be made current. The map keeps ownership, so
// the pointer is good until Release erases the entry.
SoundBuffer* OpenAlState::Find(BufferRef ref) {
  const auto found = buffers.find(ref.id);
  if (found == buffers.end() || !MakeCurrent()) return nullptr;
  return found->second.get();
}

SoundBuffer* OpenAlState::Find(Buffer3DRef ref) {
  const auto found = buffers3D.find(ref.id);
  if (found == buffers3D.end()) return nullptr;
  return Find(BufferRef{found->second});
}

OpenAlDevice::OpenAlDevice() : OpenAlDevice(std::nullopt) {}

OpenAlDevice::OpenAlDevice(std::optional<int> loopbackRate)
    : state_(std::make_unique<OpenAlState>()) {
  state_->loopbackRate = loopbackRate;
}

// Defined here because unique_ptr needs the complete OpenAlState to delete it, and the header only
// declares that type.
OpenAlDevice::~OpenAlDevice() = default;

std::unique_ptr<OpenAlDevice> OpenAlDevice::CreateLoopback(int sampleRate,
                                                           std::uint64_t sampleBudgetBytes) {
  if (sampleRate < MinLoopbackRate || sampleRate > MaxLoopbackRate) return nullptr;
  // The null device asks the library itself, as no device is open yet.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  // The constructor is private, so make_unique could not call it.
  std::unique_ptr<OpenAlDevice> device(new OpenAlDevice(sampleRate));
  device->state_->budget = SampleBudget(sampleBudgetBytes);
  return device;
}

std::vector<float> OpenAlDevice::Render(int frames) {
  if (!state_->loopbackRate || !state_->device || frames <= 0) return {};
  std::vector<float> mix(static_cast<std::size_t>(frames) * 2);
  // For 600 frames the steps are 256, 256 and 88, written from floats 0, 512 and 1024, as a stereo
  // frame takes two floats.
  for (int done = 0; done < frames; done += RenderChunkFrames) {
    alcRenderSamplesSOFT(state_->device, &mix[static_cast<std::size_t>(done) * 2],
                         std::min(RenderChunkFrames, frames - done));
  }
  return mix;
}

std::optional<double> OpenAlDevice::OutputLatencySeconds() {
  ALCdevice* device = state_->device;
  if (!device || alcIsExtensionPresent(device, "ALC_SOFT_device_clock") != ALC_TRUE) {
    return std::nullopt;
  }
  // Starts negative so that a query which writes nothing counts as no answer rather than as zero
  // delay.
  ALCint64SOFT nanoseconds = -1;
  alcGetInteger64vSOFT(device, ALC_DEVICE_LATENCY_SOFT, 1, &nanoseconds);
  if (alcGetError(device) != ALC_NO_ERROR || nanoseconds < 0) return std::nullopt;
  return static_cast<double>(nanoseconds) * 1e-9;
}

RootRef OpenAlDevice::CreateRoot() {
  const std::uint32_t id = state_->NewId();
  state_->roots.insert(id);
  return RootRef{id};
}

// One device at a time: a call while one is open gets an empty handle. A failed call leaves device
// and context null, so it can be tried again.
DeviceRef OpenAlDevice::DirectSoundCreate(RootRef root, const std::string& deviceId) {
  OpenAlState& s = *state_;
  if (!s.roots.contains(root.id) || s.device) return {};

  std::vector<ALCint> attributes{ALC_MONO_SOURCES, MonoSources};
  if (s.loopbackRate) {
    if (!deviceId.empty()) return {};
    s.device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (s.device && alcIsRenderFormatSupportedSOFT(s.device, *s.loopbackRate, ALC_STEREO_SOFT,
                                                   ALC_FLOAT_SOFT) != ALC_TRUE) {
      alcCloseDevice(s.device);
      s.device = nullptr;
    }
    // Plain stereo panning and no limiter, so that levels can be measured.
    attributes.insert(attributes.end(),
                      {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                       ALC_FLOAT_SOFT, ALC_FREQUENCY, *s.loopbackRate, ALC_HRTF_SOFT, ALC_FALSE,
                       ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
  } else {
    s.device = alcOpenDevice(deviceId.empty() ? nullptr : deviceId.c_str());
  }
  if (!s.device) return {};
  // The attribute list is key and value pairs ended by a zero, so this must follow the last
  // insertion.
  attributes.push_back(0);

  s.context = alcCreateContext(s.device, attributes.data());
  // MakeCurrent also fails on a null context, but the two tests are kept apart because a context
  // that exists must be destroyed before its device is closed.
  if (!s.context || !s.MakeCurrent()) {
    if (s.context) alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    return {};
  }
  // DirectSound's rolloff: min / (min + rolloff * (distance - min)) beyond the minimum distance.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  s.hasEfx = alcIsExtensionPresent(s.device, "ALC_EXT_EFX") == ALC_TRUE;
  ApplyListener(s);
  // A loopback device mixes just when Render asks, so it has no idle mixing to save. Create may
  // also return null, hence the tests of pause before its use elsewhere.
  if (!s.loopbackRate) s.pause = DevicePause::Create(s.device, s.context);
  s.deviceId = s.NewId();
  return DeviceRef{s.deviceId};
}

bool OpenAlDevice::SetCooperativeLevel(DeviceRef device, std::int32_t level) {
  if (!state_->HasDevice(device) || !device_rules::ValidCooperativeLevel(level)) return false;
  state_->cooperativeLevel = level;
  return true;
}

BufferRef OpenAlDevice::CreateSoundBuffer(DeviceRef device, const BufferDesc& desc,
                                          const WaveFormat& /*format*/) {
  OpenAlState& s = *state_;
  // A secondary buffer needs a size, which the description does not carry: only files make
  // secondary buffers here.
  if (!s.HasDevice(device) || !device_rules::ValidBufferFlags(desc.Flags, true)) return {};
  // There is one primary buffer: asking again returns the same handle and keeps the first flags.
  // It is a record without an AL source, and after its Release the next call gives it a new id.
  if (s.primaryId == 0) {
    s.primaryId = s.NewId();
    s.primaryFlags = desc.Flags;
    s.primaryPlaying = false;
  }
  return BufferRef{s.primaryId};
}

BufferRef OpenAlDevice::CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                                  const BufferDesc& desc,
                                                  const WaveFormat& /*format*/) {
  OpenAlState& s = *state_;
  if (!s.HasDevice(device) || !device_rules::ValidBufferFlags(desc.Flags, false)) return {};
  if (!s.MakeCurrent()) return {};
  const bool toMono = (desc.Flags & DSBCAPS_CTRL3D) != 0;
  // The mono flag is part of the key, since a stereo file has different samples when downmixed for
  // 3D.
  auto samples = s.recent.Find(path, toMono);
  if (!samples) {
    AlLoad loaded = LoadAlSamples(path, toMono, s.budget);
    if (loaded.overBudget) {
      // Samples kept only for a later load give way to one wanted now.
      s.recent.DropUnused();
      // One retry: if the budget is still exceeded, samples stays null and the call fails.
      loaded = LoadAlSamples(path, toMono, s.budget);
    }
    samples = std::move(loaded.samples);
    if (!samples) return {};
    s.recent.Keep(path, toMono, samples);
  }
  auto buffer = MakeSoundBuffer(std::move(samples), desc.Flags);
  if (!buffer) return {};
  ApplyMix(*buffer, s.listener);
  // Nothing is in the map yet, so returning here lets the unique_ptr free the buffer and leaves no
  // handle to it.
  if (!AlOk()) return {};

  const std::uint32_t id = s.NewId();
  s.buffers.emplace(id, std::move(buffer));
  return BufferRef{id};
}

// The primary buffer is not in the buffers map, so Find gives null for it and it cannot be
// duplicated.
BufferRef OpenAlDevice::DuplicateSoundBuffer(DeviceRef device, BufferRef original) {
  OpenAlState& s = *state_;
  if (!s.HasDevice(device)) return {};
  const SoundBuffer* source = s.Find(original);
  if (!source) return {};

  // The copy shares the AL buffers: no sample is copied or read again.
  auto copy = MakeSoundBuffer(source->samples, source->flags);
  if (!copy) return {};
  copy->volume = source->volume;
  copy->pan = source->pan;
  copy->frequency = source->frequency;
  ApplyMix(*copy, s.listener);
  if (!AlOk()) return {};

  const std::uint32_t id = s.NewId();
  s.buffers.emplace(id, std::move(copy));
  return BufferRef{id};
}

void OpenAlDevice::Release(BufferRef buffer) {
  OpenAlState& s = *state_;
  if (s.IsPrimary(buffer)) {
    s.primaryId = 0;
    s.primaryPlaying = false;
    return;
  }
  const SoundBuffer* b = s.Find(buffer);
  if (!b) return;
  std::erase_if(s.buffers3D, [&](const auto& entry) { return entry.second == buffer.id; });
  {
    // Forget and the erase share one hold of the lock, otherwise the watcher could look between
    // them. The block ends before Changed, which takes the same non-recursive mutex and would
    // deadlock inside it.
    const auto lock = LockPause(s.pause.get());
    if (s.pause) s.pause->Forget(b->sources);
    s.buffers.erase(buffer.id);
  }
  if (s.pause) s.pause->Changed();
}

}  // namespace tripfield
