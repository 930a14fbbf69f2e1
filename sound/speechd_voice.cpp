#include "sound/speechd_voice.h"

#include <fcntl.h>
#include <libspeechd.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sound/speechd_voice_settings.h"

namespace tripfield {

namespace {

SPDConnection* Connection(void* connection) {
  return static_cast<SPDConnection*>(connection);
}

}  // namespace

// The library's callbacks carry no pointer of ours, only the client's id: the open voices are
// found through this table. Its lock is held while an event is handed on, so a voice that has
// left the table gets no more events.
struct SpeechdVoice::Registry {
  std::mutex mutex;
  std::map<std::size_t, SpeechdVoice*> voices;

  static Registry& Instance() {
    static Registry registry;
    return registry;
  }
};

std::unique_ptr<SpeechdVoice> SpeechdVoice::Open(std::string& error,
                                                 const VoiceSettings& settings) {
  // A daemon that goes away must not end the game: a write to its socket then fails instead.
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
    std::signal(SIGPIPE, SIG_IGN);
  char* reason = nullptr;
  SPDConnection* connection =
      spd_open2("tripfield", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &reason);
  if (connection == nullptr) {
    error = reason != nullptr ? reason : "cannot connect";
    while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
      error.pop_back();
    std::free(reason);
    return nullptr;
  }
  std::free(reason);
  if (!ApplyVoiceSettings(connection, settings))
    std::fputs("tripfield: speech-dispatcher refused part of the voice settings\n", stderr);
  std::unique_ptr<SpeechdVoice> voice(new SpeechdVoice(connection));
  // The library closes its descriptor when the daemon hangs up, and the number may then be
  // reused: a copy of our own keeps telling.
  voice->hangupWatch_ = ::fcntl(connection->socket, F_DUPFD_CLOEXEC, 0);
  voice->client_ = static_cast<std::size_t>(spd_get_client_id(connection));
  {
    Registry& registry = Registry::Instance();
    std::lock_guard lock(registry.mutex);
    registry.voices[voice->client_] = voice.get();
  }
  connection->callback_begin = [](size_t message, size_t client, SPDNotificationType type) {
    OnEvent(message, client, type);
  };
  connection->callback_end = connection->callback_begin;
  connection->callback_cancel = connection->callback_begin;
  if (spd_set_notification_on(connection, SPD_BEGIN) != 0 ||
      spd_set_notification_on(connection, SPD_END) != 0 ||
      spd_set_notification_on(connection, SPD_CANCEL) != 0) {
    error = "the daemon does not report the end of speech";
    return nullptr;
  }
  return voice;
}

SpeechdVoice::SpeechdVoice(void* connection) : connection_(connection) {}

SpeechdVoice::~SpeechdVoice() {
  {
    Registry& registry = Registry::Instance();
    std::lock_guard lock(registry.mutex);
    registry.voices.erase(client_);
  }
  spd_cancel(Connection(connection_));
  spd_close(Connection(connection_));
  if (hangupWatch_ >= 0) ::close(hangupWatch_);
}

void SpeechdVoice::OnEvent(std::size_t message, std::size_t client, int type) {
  Registry& registry = Registry::Instance();
  std::lock_guard lock(registry.mutex);
  auto found = registry.voices.find(client);
  if (found == registry.voices.end()) return;
  found->second->Record(message, type == SPD_EVENT_BEGIN ? Progress::Speaking : Progress::Finished);
}

void SpeechdVoice::Record(std::size_t message, Progress progress) {
  std::function<void(std::size_t, Clock::time_point)> observer;
  {
    std::lock_guard lock(mutex_);
    auto found = messages_.find(message);
    if (found != messages_.end()) {
      if (found->second != Progress::Finished) found->second = progress;
    } else if (message > lastSaid_) {
      Progress& early = early_[message];
      if (early != Progress::Finished) early = progress;
    }
    if (progress == Progress::Speaking) observer = beginObserver_;
  }
  if (observer) observer(message, Clock::now());
}

std::optional<std::size_t> SpeechdVoice::Say(const std::string& text) {
  // Not under the lock: the library's thread delivers the answer and the events both, and an
  // event waiting for the lock would hold back the answer.
  // Of the daemon's priorities, "message" queues a client's messages in order; "text" would
  // let each one replace the last.
  const int id = spd_say(Connection(connection_), SPD_MESSAGE, text.c_str());
  std::lock_guard lock(mutex_);
  if (id <= 0) {
    // The connection is lost or the daemon broken: nothing said before will report its end.
    for (auto& [message, progress] : messages_)
      progress = Progress::Finished;
    return std::nullopt;
  }
  const auto message = static_cast<std::size_t>(id);
  Progress progress = Progress::Queued;
  if (auto early = early_.find(message); early != early_.end()) {
    progress = early->second;
    early_.erase(early);
  }
  messages_[message] = progress;
  if (message > lastSaid_) lastSaid_ = message;
  // Anything older than the newest answer can no longer be waiting for its id.
  early_.erase(early_.begin(), early_.upper_bound(lastSaid_));
  return message;
}

void SpeechdVoice::CancelAll() {
  spd_cancel(Connection(connection_));
}

bool SpeechdVoice::Finished(std::size_t message) {
  std::lock_guard lock(mutex_);
  auto found = messages_.find(message);
  if (found == messages_.end() || found->second == Progress::Finished) return true;
  if (!HungUp()) return false;
  // A daemon gone in the middle of a word never reports its end: a wait for it would last
  // until the player pressed Alt.
  for (auto& [said, progress] : messages_)
    progress = Progress::Finished;
  return true;
}

bool SpeechdVoice::HungUp() const {
  if (hangupWatch_ < 0) return false;
  pollfd watch{hangupWatch_, POLLRDHUP, 0};
  return ::poll(&watch, 1, 0) == 1 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void SpeechdVoice::Forget(std::size_t message) {
  std::lock_guard lock(mutex_);
  messages_.erase(message);
}

void SpeechdVoice::SetBeginObserver(
    std::function<void(std::size_t message, Clock::time_point)> observer) {
  std::lock_guard lock(mutex_);
  beginObserver_ = std::move(observer);
}

}  // namespace tripfield
