/*
 * Sends each Play either to speech or to the inner device, and logs when a spoken recording began.
 * A log entry needs two halves: the message's file, known on the game's thread after the base Play
 * returns, and its begin time, reported by the voice on another thread. Either may come first, so
 * Play and Began each look for the other's half under the mutex and leave their own if it is
 * missing. File names are gathered earlier, as buffers are loaded or copied.
 */
#include "bench/speechd/switched_speechd_device.h"

#include <filesystem>
#include <utility>

namespace tripfield::bench {

SwitchedSpeechdDevice::SwitchedSpeechdDevice(AudioDevice& inner,
                                             std::unique_ptr<SpeechdVoice> voice, PlayLog& plays)
    : SpeechdDevice(inner, std::move(voice)), plays_(plays) {
  Voice().SetBeginObserver(
      [this](std::size_t message, SteadyClock::time_point at) { Began(message, at); });
}

SwitchedSpeechdDevice::~SwitchedSpeechdDevice() {
  // The observer captures `this`, and the maps and mutex it uses are destroyed before the base
  // class, so it is taken off first.
  Voice().SetBeginObserver({});
}

BufferRef SwitchedSpeechdDevice::CreateSoundBufferFromFile(DeviceRef device,
                                                           const std::string& path,
                                                           const BufferDesc& desc,
                                                           const WaveFormat& format) {
  const BufferRef buffer = SpeechdDevice::CreateSoundBufferFromFile(device, path, desc, format);
  if (buffer) files_[buffer.id] = std::filesystem::path(path).filename().string();
  return buffer;
}

BufferRef SwitchedSpeechdDevice::DuplicateSoundBuffer(DeviceRef device, BufferRef original) {
  const BufferRef copy = SpeechdDevice::DuplicateSoundBuffer(device, original);
  if (copy) files_[copy.id] = files_[original.id];
  return copy;
}

void SwitchedSpeechdDevice::Release(BufferRef buffer) {
  files_.erase(buffer.id);
  playedThere_.erase(buffer.id);
  SpeechdDevice::Release(buffer);
}

bool SwitchedSpeechdDevice::Play(BufferRef buffer, std::uint32_t flags) {
  if (!speak_) {
    playedThere_.insert(buffer.id);
    return Inner().Play(buffer, flags);
  }
  playedThere_.erase(buffer.id);
  // A message number unchanged by the base Play means this call started no new message, so there
  // is no begin to log.
  const std::optional<std::size_t> before = MessageOf(buffer);
  const bool playing = SpeechdDevice::Play(buffer, flags);
  const std::optional<std::size_t> message = MessageOf(buffer);
  if (!playing || !message || message == before) return playing;
  const std::string& file = files_[buffer.id];
  std::lock_guard lock(mutex_);
  // The begin event can overtake this call: if message 7 began before its number was read here,
  // its time already waits in begunEarly_.
  if (auto early = begunEarly_.find(*message); early != begunEarly_.end()) {
    plays_.Began(file, early->second);
    begunEarly_.erase(early);
  } else {
    said_[*message] = file;
  }
  return playing;
}

std::optional<std::uint32_t> SwitchedSpeechdDevice::GetStatus(BufferRef buffer) {
  // The status must come from the device that took the buffer's last Play.
  if (playedThere_.count(buffer.id) != 0) return Inner().GetStatus(buffer);
  return SpeechdDevice::GetStatus(buffer);
}

void SwitchedSpeechdDevice::Began(std::size_t message, SteadyClock::time_point at) {
  std::lock_guard lock(mutex_);
  if (auto said = said_.find(message); said != said_.end()) {
    plays_.Began(said->second, at);
    said_.erase(said);
  } else {
    // Also the messages said again after a cancel, which no Play of ours asked for: kept
    // unmatched, a few bytes each.
    begunEarly_[message] = at;
  }
}

}  // namespace tripfield::bench
