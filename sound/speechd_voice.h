#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sound/voice_settings.h"

namespace tripfield {

// One connection to speech-dispatcher, speaking in the voice, language and rate the user chose
// there. Messages queue in the order said. The daemon's events arrive on the library's own
// thread; the state they give is read here under a lock.
class SpeechdVoice {
 public:
  using Clock = std::chrono::steady_clock;

  // Null when the daemon cannot be reached (and the library could not start one); `error` then
  // says why. The address is the library's: SPEECHD_ADDRESS, else the user's own socket. The
  // values set in `settings` replace the daemon's defaults.
  static std::unique_ptr<SpeechdVoice> Open(std::string& error, const VoiceSettings& settings = {});
  ~SpeechdVoice();
  SpeechdVoice(const SpeechdVoice&) = delete;
  SpeechdVoice& operator=(const SpeechdVoice&) = delete;

  // The message's id; nothing when the daemon refused it or the connection is lost.
  std::optional<std::size_t> Say(const std::string& text);
  // Ends the message being spoken and drops every queued one.
  void CancelAll();
  // True once the daemon reported the message's end or its cancelling.
  bool Finished(std::size_t message);
  // The message is no longer asked about; its late events are ignored.
  void Forget(std::size_t message);
  // Told, on the library's thread, when the daemon begins speaking a message.
  void SetBeginObserver(std::function<void(std::size_t message, Clock::time_point)> observer);

 private:
  enum class Progress { Queued, Speaking, Finished };
  struct Registry;

  // The library's connection is an unnamed struct, so it is kept here untyped.
  explicit SpeechdVoice(void* connection);
  static void OnEvent(std::size_t message, std::size_t client, int type);
  void Record(std::size_t message, Progress progress);
  // The daemon has closed the connection.
  bool HungUp() const;

  void* connection_;
  std::size_t client_ = 0;
  int hangupWatch_ = -1;  // the connection's socket, for its hang-up alone
  std::mutex mutex_;
  // Messages said and not forgotten, and events of messages whose id Say has not yet answered.
  std::map<std::size_t, Progress> messages_;
  std::map<std::size_t, Progress> early_;
  std::size_t lastSaid_ = 0;
  std::function<void(std::size_t, Clock::time_point)> beginObserver_;
};

}  // namespace tripfield
