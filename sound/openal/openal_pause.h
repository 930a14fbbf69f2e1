#pragma once

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

namespace tripfield {

// Pauses OpenAL Soft's device once none of its sources has played for a second, so that silence
// costs no mixing, and resumes it as the next sound starts. A thread of its own sleeps until the
// last sound it was told of should have ended, then looks.
//
// The owner calls Resume and Started once it has started a source (a source may start on a
// paused device: the first mix after the resume then holds it), Changed when a source may have
// stopped early, and Forget, with Lock held, before it deletes a source: the watcher asks
// OpenAL about the sources it knows only while holding the same lock, so its questions never name
// a deleted source (which would leave an error for the owner's next alGetError).
class DevicePause {
 public:
  // Null when the device cannot pause, or when its output is a recording whose timeline must
  // keep the silences (OpenAL Soft's wave writer).
  static std::unique_ptr<DevicePause> Create(ALCdevice* device, ALCcontext* context);
  ~DevicePause();
  DevicePause(const DevicePause&) = delete;
  DevicePause& operator=(const DevicePause&) = delete;

  std::mutex& Lock() { return mutex_; }
  // With Lock held.
  void Resume();
  void Started(std::span<const ALuint> sources, double lengthSeconds);
  void Forget(std::span<const ALuint> sources);
  // Without Lock held.
  void Changed();

 private:
  DevicePause(ALCdevice* device, ALCcontext* context);
  void Watch();
  // Seconds until every known source has ended by now; nothing while one loops.
  std::optional<double> SecondsToSilence();

  ALCdevice* device_;
  ALCcontext* context_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<ALuint, double> lengths_;  // every source that may be playing, and its length
  bool paused_ = false;
  bool look_ = false;
  bool stop_ = false;
  std::thread watcher_;
};

// The pause's lock when there is a pause, else nothing.
inline std::unique_lock<std::mutex> LockPause(DevicePause* pause) {
  return pause ? std::unique_lock(pause->Lock()) : std::unique_lock<std::mutex>();
}

}  // namespace tripfield
