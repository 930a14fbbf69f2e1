#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/simulated/virtual_clock.h"
#include "sound/device/forwarding_device.h"
#include "sound/openal/openal_device.h"

namespace tripfield::bench {

// What a sound of the pack is, for the mix: the music, a spoken recording, or an effect.
enum class SoundKind { Music, Speech, Effect };

// One spoken recording as it sounded in the mix, in frames of the mix.
struct Utterance {
  std::string file;
  std::string stage;  // where the bench was when it started
  long begin = 0;
  long end = 0;
  std::int32_t musicVolume = 0;  // the music's volume when it started, hundredths of a dB
};

// The loopback device in front of a virtual clock: before each call it mixes up to the clock's
// time, so that the game, waiting on the clock, hears its sounds start, end and fade when they
// would. Only the kinds in `audible` are heard; the others play at -100 dB, so that the game's
// timing is the same whichever kinds are heard.
class ClockedMix final : public ForwardingDevice {
 public:
  ClockedMix(OpenAlDevice& loopback, int rate, const VirtualClock& clock,
             std::function<SoundKind(const std::string& file)> kindOf, std::set<SoundKind> audible);

  // Mixes up to the clock's time.
  void Settle();
  // Seconds since the last spoken recording or effect ended; 0 while one plays.
  double QuietSeconds();
  void SetStage(std::string stage) { stage_ = std::move(stage); }

  const std::vector<float>& Mix() const { return mix_; }  // interleaved left and right
  const std::vector<Utterance>& Utterances() const { return utterances_; }
  int Rate() const { return rate_; }

  BufferRef CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                      const BufferDesc& desc, const WaveFormat& format) override;
  BufferRef DuplicateSoundBuffer(DeviceRef device, BufferRef original) override;
  using ForwardingDevice::Release;
  void Release(BufferRef buffer) override;
  bool Play(BufferRef buffer, std::uint32_t flags) override;
  bool Stop(BufferRef buffer) override;
  bool SetVolume(BufferRef buffer, std::int32_t volume) override;

 private:
  struct Sound {
    BufferRef buffer;
    std::string file;
    SoundKind kind = SoundKind::Effect;
    long frames = 0;  // its length in frames of the mix
    long until = 0;   // the frame it ends at when it plays
    int utterance = -1;
  };

  void BeforeEachCall() override;
  Sound* Find(BufferRef buffer);
  void CutShort(BufferRef buffer);
  long Frame() const { return static_cast<long>(mix_.size() / 2); }

  OpenAlDevice& loopback_;
  int rate_;
  const VirtualClock& clock_;
  double start_;
  std::function<SoundKind(const std::string&)> kindOf_;
  std::set<SoundKind> audible_;
  std::vector<Sound> sounds_;
  std::vector<float> mix_;
  std::vector<Utterance> utterances_;
  std::string stage_;
  std::int32_t musicVolume_ = 0;
  long quietFrom_ = 0;  // where the released speech and effects had ended
};

}  // namespace tripfield::bench
