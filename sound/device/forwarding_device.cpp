/*
 * Passes each device call to the inner device with the same arguments and returns its answer
 * unchanged. Each method first runs the virtual BeforeEachCall, then reads inner_ and makes the
 * call, so a decorator's hook acts before the inner device sees anything. No handles, settings or
 * results are kept here; the only state is the pointer to the inner device, which is not owned and
 * must stay alive while calls are made. A decorator that overrides a method takes over its hook as
 * well, unless it calls the version here.
 */
#include "sound/device/forwarding_device.h"

namespace tripfield {

RootRef ForwardingDevice::CreateRoot() {
  // inner_ is read only after the hook returns, so a hook that calls ForwardTo redirects this very
  // call. A hook that throws keeps the call from the inner device.
  BeforeEachCall();
  return inner_->CreateRoot();
}

DeviceRef ForwardingDevice::DirectSoundCreate(RootRef root, const std::string& deviceId) {
  BeforeEachCall();
  // The handle returned is the inner device's own, with no translation, so handles made before a
  // ForwardTo still belong to the earlier device.
  return inner_->DirectSoundCreate(root, deviceId);
}

bool ForwardingDevice::SetCooperativeLevel(DeviceRef device, std::int32_t level) {
  BeforeEachCall();
  // The level is not checked here; accepting or refusing it is left to the inner device.
  return inner_->SetCooperativeLevel(device, level);
}

BufferRef ForwardingDevice::CreateSoundBuffer(DeviceRef device, const BufferDesc& desc,
                                              const WaveFormat& format) {
  BeforeEachCall();
  return inner_->CreateSoundBuffer(device, desc, format);
}

BufferRef ForwardingDevice::CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                                      const BufferDesc& desc,
                                                      const WaveFormat& format) {
  BeforeEachCall();
  return inner_->CreateSoundBufferFromFile(device, path, desc, format);
}

BufferRef ForwardingDevice::CreatePhraseBuffer(DeviceRef device,
                                               const std::vector<std::string>& paths,
                                               const BufferDesc& desc, const WaveFormat& format) {
  BeforeEachCall();
  return inner_->CreatePhraseBuffer(device, paths, desc, format);
}

BufferRef ForwardingDevice::DuplicateSoundBuffer(DeviceRef device, BufferRef original) {
  BeforeEachCall();
  return inner_->DuplicateSoundBuffer(device, original);
}

// Release has two overloads, for buffers and for 3D buffers. A decorator that overrides one still
// gets the other from here, but its own declaration hides that one from calls made through the
// decorator's type.
void ForwardingDevice::Release(BufferRef buffer) {
  BeforeEachCall();
  inner_->Release(buffer);
}

bool ForwardingDevice::Play(BufferRef buffer, std::uint32_t flags) {
  BeforeEachCall();
  return inner_->Play(buffer, flags);
}

bool ForwardingDevice::Stop(BufferRef buffer) {
  BeforeEachCall();
  return inner_->Stop(buffer);
}

std::optional<std::uint32_t> ForwardingDevice::GetStatus(BufferRef buffer) {
  BeforeEachCall();
  // An empty status passes through as it is, so Form1::IsPlaying still counts the buffer as
  // stopped.
  return inner_->GetStatus(buffer);
}

bool ForwardingDevice::SetCurrentPosition(BufferRef buffer, std::uint32_t offset) {
  BeforeEachCall();
  return inner_->SetCurrentPosition(buffer, offset);
}

bool ForwardingDevice::SetVolume(BufferRef buffer, std::int32_t volume) {
  BeforeEachCall();
  return inner_->SetVolume(buffer, volume);
}

bool ForwardingDevice::SetPan(BufferRef buffer, std::int32_t pan) {
  BeforeEachCall();
  return inner_->SetPan(buffer, pan);
}

bool ForwardingDevice::SetFrequency(BufferRef buffer, std::int32_t frequency) {
  BeforeEachCall();
  return inner_->SetFrequency(buffer, frequency);
}

std::optional<std::uint32_t> ForwardingDevice::GetFrequency(BufferRef buffer) {
  BeforeEachCall();
  return inner_->GetFrequency(buffer);
}

bool ForwardingDevice::SetFormat(BufferRef primary, const WaveFormat& format) {
  BeforeEachCall();
  return inner_->SetFormat(primary, format);
}

ListenerRef ForwardingDevice::GetDirectSound3DListener(BufferRef primary) {
  BeforeEachCall();
  return inner_->GetDirectSound3DListener(primary);
}

bool ForwardingDevice::SetDistanceFactor(ListenerRef listener, float factor, std::int32_t apply) {
  BeforeEachCall();
  // Immediate or deferred is just another argument here: nothing is queued, so a deferred setting
  // waits in the inner device, if at all.
  return inner_->SetDistanceFactor(listener, factor, apply);
}

bool ForwardingDevice::SetRolloffFactor(ListenerRef listener, float factor, std::int32_t apply) {
  BeforeEachCall();
  return inner_->SetRolloffFactor(listener, factor, apply);
}

bool ForwardingDevice::SetListenerPosition(ListenerRef listener, float x, float y, float z,
                                           std::int32_t apply) {
  BeforeEachCall();
  return inner_->SetListenerPosition(listener, x, y, z, apply);
}

bool ForwardingDevice::SetListenerOrientation(ListenerRef listener, float frontX, float frontY,
                                              float frontZ, float topX, float topY, float topZ,
                                              std::int32_t apply) {
  BeforeEachCall();
  return inner_->SetListenerOrientation(listener, frontX, frontY, frontZ, topX, topY, topZ, apply);
}

bool ForwardingDevice::CommitDeferredSettings(ListenerRef listener) {
  BeforeEachCall();
  // Deferred settings must have gone to this same inner device, since none are held here to be
  // replayed.
  return inner_->CommitDeferredSettings(listener);
}

Buffer3DRef ForwardingDevice::GetDirectSound3DBuffer(BufferRef buffer) {
  BeforeEachCall();
  return inner_->GetDirectSound3DBuffer(buffer);
}

void ForwardingDevice::Release(Buffer3DRef buffer3D) {
  BeforeEachCall();
  inner_->Release(buffer3D);
}

bool ForwardingDevice::SetPosition(Buffer3DRef buffer3D, float x, float y, float z,
                                   std::int32_t apply) {
  BeforeEachCall();
  return inner_->SetPosition(buffer3D, x, y, z, apply);
}

bool ForwardingDevice::SetMinDistance(Buffer3DRef buffer3D, float distance, std::int32_t apply) {
  BeforeEachCall();
  // The inner device's refusal comes back as false, with no retry and no message.
  return inner_->SetMinDistance(buffer3D, distance, apply);
}

}  // namespace tripfield
