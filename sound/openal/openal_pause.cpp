#include "sound/openal/openal_pause.h"

#include <algorithm>
#include <cstring>

namespace tripfield {

namespace {

// A sound's end is estimated from its length; the look comes a little after it.
constexpr double LookAfterEndSeconds = 0.05;
// Keys come in bursts: within a second of the last sound the next one finds the device running,
// and so never waits for its first mix after a resume.
constexpr std::chrono::seconds QuietBeforePause{1};

}  // namespace

std::unique_ptr<DevicePause> DevicePause::Create(ALCdevice* device, ALCcontext* context) {
  if (!device || !context || alcIsExtensionPresent(device, "ALC_SOFT_pause_device") != ALC_TRUE ||
      alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") != ALC_TRUE) {
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  if (name && std::strstr(name, "Wave File Writer")) return nullptr;
  return std::unique_ptr<DevicePause>(new DevicePause(device, context));
}

DevicePause::DevicePause(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context), look_(true), watcher_([this] { Watch(); }) {}

DevicePause::~DevicePause() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  watcher_.join();
  if (paused_) alcDeviceResumeSOFT(device_);
}

void DevicePause::Resume() {
  if (!paused_) return;
  alcDeviceResumeSOFT(device_);
  paused_ = false;
}

void DevicePause::Started(std::span<const ALuint> sources, double lengthSeconds) {
  for (ALuint source : sources)
    lengths_[source] = lengthSeconds;
  look_ = true;
  wake_.notify_one();
}

void DevicePause::Forget(std::span<const ALuint> sources) {
  for (ALuint source : sources)
    lengths_.erase(source);
}

void DevicePause::Changed() {
  {
    std::lock_guard lock(mutex_);
    look_ = true;
  }
  wake_.notify_one();
}

std::optional<double> DevicePause::SecondsToSilence() {
  double latest = 0;
  for (auto it = lengths_.begin(); it != lengths_.end();) {
    ALint state = AL_STOPPED;
    alGetSourcei(it->first, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      it = lengths_.erase(it);
      continue;
    }
    ALint looping = AL_FALSE;
    ALfloat offset = 0;
    ALfloat pitch = 1;
    alGetSourcei(it->first, AL_LOOPING, &looping);
    alGetSourcef(it->first, AL_SEC_OFFSET, &offset);
    alGetSourcef(it->first, AL_PITCH, &pitch);
    if (looping == AL_TRUE) return std::nullopt;
    latest = std::max(latest, (it->second - offset) / std::max(pitch, 0.01f));
    ++it;
  }
  return latest;
}

void DevicePause::Watch() {
  // This thread's own current context: the owner's stays as it is.
  alcSetThreadContext(context_);
  std::unique_lock lock(mutex_);
  using Clock = std::chrono::steady_clock;
  Clock::time_point lookAt = Clock::time_point::max();      // max: only when told
  Clock::time_point quietSince = Clock::time_point::max();  // max: a sound may be playing
  while (!stop_) {
    if (lookAt == Clock::time_point::max()) {
      wake_.wait(lock, [&] { return stop_ || look_; });
    } else {
      wake_.wait_until(lock, lookAt, [&] { return stop_ || look_; });
    }
    if (stop_) break;
    look_ = false;
    const std::optional<double> toSilence = paused_ ? std::nullopt : SecondsToSilence();
    lookAt = Clock::time_point::max();
    if (!toSilence) {  // paused already, or a loop plays: only a change can end it
      quietSince = Clock::time_point::max();
      continue;
    }
    if (*toSilence <= 0 && lengths_.empty()) {
      const Clock::time_point now = Clock::now();
      if (quietSince == Clock::time_point::max()) quietSince = now;
      if (now - quietSince < QuietBeforePause) {
        lookAt = quietSince + QuietBeforePause;
        continue;
      }
      alcDevicePauseSOFT(device_);
      paused_ = true;
      quietSince = Clock::time_point::max();
      continue;
    }
    quietSince = Clock::time_point::max();
    lookAt = Clock::now() +
             std::chrono::duration_cast<Clock::duration>(
                 std::chrono::duration<double>(std::max(*toSilence, 0.0) + LookAfterEndSeconds));
  }
  alcSetThreadContext(nullptr);
}

}  // namespace tripfield
