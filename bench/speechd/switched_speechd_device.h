#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "bench/program/play_log.h"
#include "sound/speechd/speechd_device.h"

namespace tripfield::bench {

// The speech-dispatcher device in front of the bench's timing device, switchable key by key:
// with speech on, a spoken recording's start is the daemon's BEGIN event as the program
// receives it, written in `plays` under the recording's file name; with speech off, Play goes
// straight to the device behind, which plays the file as the game does without the option.
// Everything else (loading, stopping, releasing) goes through the speech device both ways.
class SwitchedSpeechdDevice : public SpeechdDevice {
 public:
  SwitchedSpeechdDevice(AudioDevice& inner, std::unique_ptr<SpeechdVoice> voice, PlayLog& plays);
  ~SwitchedSpeechdDevice() override;
  SwitchedSpeechdDevice(const SwitchedSpeechdDevice&) = delete;
  SwitchedSpeechdDevice& operator=(const SwitchedSpeechdDevice&) = delete;

  // Read as each Play is made, on the game's thread.
  void Speak(bool on) { speak_ = on; }

  BufferRef CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                      const BufferDesc& desc, const WaveFormat& format) override;
  BufferRef DuplicateSoundBuffer(DeviceRef device, BufferRef original) override;
  using SpeechdDevice::Release;
  void Release(BufferRef buffer) override;
  bool Play(BufferRef buffer, std::uint32_t flags) override;
  std::optional<std::uint32_t> GetStatus(BufferRef buffer) override;

 private:
  void Began(std::size_t message, SteadyClock::time_point at);

  PlayLog& plays_;
  std::atomic<bool> speak_{false};
  std::map<std::uint32_t, std::string> files_;  // buffer id -> file, on the game's thread
  std::set<std::uint32_t> playedThere_;         // buffers whose last Play went to the inner device
  std::mutex mutex_;                            // for the two below; events come on another thread
  std::map<std::size_t, std::string> said_;     // message -> file
  std::map<std::size_t, SteadyClock::time_point> begunEarly_;  // before Play knew the message
};

}  // namespace tripfield::bench
