#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/simulated/virtual_clock.h"
#include "sound/device/audio_device.h"
#include "sound/device/file_stamp.h"
#include "sound/device/wave_decoder.h"

namespace tripfield {

// The sound device of the simulated world, for tests. Each buffer plays for as long as its
// sound lasts on the virtual clock; every call is recorded; any call can be made to fail.
class SimulatedDevice : public AudioDevice {
 public:
  struct Call {
    double time;
    std::string name;      // the call's name, as in AudioDevice
    std::uint32_t handle;  // the object it was made on, 0 for none
    std::vector<double> args;
    bool ok;
  };
  struct BufferView {
    std::string path;  // the file the samples came from
    BufferDesc desc;
    std::int32_t volume;
    std::int32_t pan;
    std::int32_t frequency;
    std::uint32_t position;
    bool playing;
    bool looping;
    bool has3D;
    std::size_t bytes;  // length of the sound in the file's own format, as offsets count
  };

  explicit SimulatedDevice(VirtualClock& clock,
                           std::uint64_t sampleBudgetBytes = DecodedSampleBudgetBytes)
      : clock_(clock), budget_(sampleBudgetBytes) {}

  // No sound card: the device cannot be created, so every call on it fails.
  void RemoveSoundCard() { noCard_ = true; }
  // The next `times` calls of this name fail (-1: all of them).
  void FailCall(const std::string& name, int times = -1) { failures_[name] = times; }
  void ClearFailures() { failures_.clear(); }

  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsNamed(const std::string& name) const;
  // How many buffers were made from a file (loads of one unchanged file share its samples).
  int FilesRead() const { return filesRead_; }
  // Buffers created and not yet released, the primary one not counted.
  std::size_t LiveBuffers() const { return buffers_.size(); }
  std::optional<BufferView> View(BufferRef buffer);
  // When the next playing sound reaches its end, if one will.
  std::optional<double> NextEndTime();
  // Told of every buffer that starts playing, and of every playing buffer that is stopped.
  enum class Event { Started, Stopped };
  void SetObserver(std::function<void(Event, BufferRef, const BufferView&)> observer) {
    observer_ = std::move(observer);
  }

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

  // 3D positions as the device holds them: applied, and pending a commit.
  struct Position3D {
    float x = 0, y = 0, z = 0;
    bool operator==(const Position3D&) const = default;
  };
  std::optional<Position3D> AppliedPosition(Buffer3DRef buffer3D) const;
  Position3D ListenerPositionNow() const { return listenerPosition_; }

 private:
  struct Buffer {
    std::shared_ptr<const DecodedWave> wave;
    std::string path;
    BufferDesc desc;
    std::int32_t volume = 0;
    std::int32_t pan = 0;
    std::int32_t frequency = 0;  // samples per second now
    std::uint64_t frame = 0;     // while stopped; the start of the current run while playing
    double startedAt = 0;        // clock time of the current run
    bool playing = false;
    bool looping = false;
  };
  struct Buffer3D {
    std::uint32_t buffer;
    Position3D applied;
    std::optional<Position3D> deferred;
    float minDistance = 1;
    std::optional<float> deferredMinDistance;
  };
  struct Loaded {
    std::weak_ptr<const DecodedWave> wave;
    FileStamp stamp;
  };
  struct Primary {
    std::uint32_t id = 0;
    std::uint32_t flags = 0;
    bool playing = false;
  };

  // Records the call and answers whether it may succeed (not made to fail, object known).
  bool Enter(const std::string& name, std::uint32_t handle, std::vector<double> args,
             bool objectKnown);
  Buffer* Find(BufferRef buffer);
  // Brings a playing buffer's position up to the clock; a sound at its end stops by itself.
  void Advance(Buffer& buffer);
  // The frame a playing buffer has got to; Advance first.
  std::uint64_t PlayedTo(const Buffer& buffer) const;
  std::uint32_t NewId() { return nextId_++; }
  bool IsPrimary(BufferRef ref) const { return ref.id != 0 && ref.id == primary_.id; }
  bool IsListener(ListenerRef ref) const { return ref.id != 0 && ref.id == listener_; }

  VirtualClock& clock_;
  bool noCard_ = false;
  std::map<std::string, int> failures_;
  std::vector<Call> calls_;
  int filesRead_ = 0;
  SampleBudget budget_;
  std::map<std::string, Loaded> loaded_;  // the samples of each file while a buffer holds them
  std::uint32_t nextId_ = 1;
  std::set<std::uint32_t> roots_, devices_;
  Primary primary_;
  std::uint32_t listener_ = 0;
  std::map<std::uint32_t, Buffer> buffers_;
  std::map<std::uint32_t, Buffer3D> buffers3D_;
  std::function<void(Event, BufferRef, const BufferView&)> observer_;
  Position3D listenerPosition_;
  std::optional<Position3D> listenerDeferred_;
};

}  // namespace tripfield
