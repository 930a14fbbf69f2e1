/*
 * Keeps one speech-dispatcher connection on a detached thread, which sends it one message at a
 * time. Run takes the link through Connect, Serve and Disconnect; in Serve, NextWork picks the
 * next step from the shared state and Calling makes the library call with the mutex released. The
 * public methods change that state under the mutex and wake the thread, while the library's events
 * arrive through OnEvent and Heard. A call left unanswered is noticed only when a caller's method
 * runs CheckLocked. Loss is final: LoseLocked drops all pending messages, and the thread then
 * leaves.
 */
#include "sound/speechd/speechd_link.h"

#include <fcntl.h>
#include <libspeechd.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "sound/speechd/speechd_knock.h"
#include "sound/speechd/speechd_voice_settings.h"

namespace tripfield {

namespace {

SPDConnection* Connection(void* connection) {
  return static_cast<SPDConnection*>(connection);
}

// The library's callbacks carry no pointer of ours, only the client's id: the links are found
// through this table. Never destroyed, so a link's thread still running at exit finds it whole.
struct Registry {
  std::mutex mutex;
  // Weak, so that the table does not keep a link alive; an entry whose link is gone yields null
  // and its event is dropped.
  std::map<std::size_t, std::weak_ptr<SpeechdLink>> links;

  static Registry& Instance() {
    static Registry* registry = new Registry;
    return *registry;
  }
};

std::string Trimmed(const char* text) {
  // The text must not be null; Connect checks before calling.
  std::string trimmed = text;
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == ' '))
    trimmed.pop_back();
  return trimmed;
}

// "245-7\r\n245 OK ...": the number after the first code.
std::size_t ClientIdOf(const char* reply) {
  // For "245-7" this gives 7; a null reply or one without a dash gives 0.
  const char* dash = reply != nullptr ? std::strchr(reply, '-') : nullptr;
  return dash != nullptr ? std::strtoul(dash + 1, nullptr, 10) : 0;
}

std::string SecondsText(SpeechdLink::Clock::duration duration) {
  char text[32];
  // One decimal, so the default deadlines read "1.0 s" and "3.0 s" in the error text.
  std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(duration).count());
  return text;
}

}  // namespace

// The rate counts as already set on the connection, because ApplySettings puts it there before the
// link becomes Ready and any message can be queued.
SpeechdLink::SpeechdLink(const VoiceSettings& settings, const Timing& timing,
                         BeginObserver observer)
    : settings_(settings),
      timing_(timing),
      started_(Clock::now()),
      rate_(settings.rate),
      rateSet_(settings.rate),
      observer_(std::move(observer)) {}

SpeechdLink::~SpeechdLink() {
  if (hangupWatch_ >= 0) ::close(hangupWatch_);
}

std::shared_ptr<SpeechdLink> SpeechdLink::Start(const VoiceSettings& settings, const Timing& timing,
                                                BeginObserver observer) {
  // The constructor is private, which rules out make_shared. A shared_ptr must own the link before
  // the thread starts, since Connect calls weak_from_this.
  std::shared_ptr<SpeechdLink> link(new SpeechdLink(settings, timing, std::move(observer)));
  // Never joined: a thread stuck in the library must not keep the program from ending.
  std::thread(Run, link).detach();
  return link;
}

void SpeechdLink::Run(std::shared_ptr<SpeechdLink> link) {
  if (link->Connect()) link->Serve();
  link->Disconnect();
}

template <typename Call>
bool SpeechdLink::Calling(std::unique_lock<std::mutex>& lock, Call call) {
  // CheckLocked measures the reply deadline from here. The mutex is free during the call, so
  // callers must look at sent_ again afterwards: an event may have cleared it or a Stop marked it.
  callSince_ = Clock::now();
  lock.unlock();
  const bool ok = call();
  lock.lock();
  callSince_.reset();
  if (!ok) LoseLocked("the daemon refused a command");
  // False even after a successful answer if CheckLocked gave the link up while the call ran.
  return state_ != State::Lost;
}

bool SpeechdLink::Connect() {
  // Must run without the mutex, which the check passed here takes itself. Only Silent ends the
  // attempt; any other outcome goes on to spd_open2, which may start the daemon.
  const DaemonKnock knock = KnockOnDaemon(started_ + timing_.connect, [this] {
    std::lock_guard lock(mutex_);
    return closing_ || state_ == State::Lost;
  });
  if (knock == DaemonKnock::Silent) {
    std::lock_guard lock(mutex_);
    LoseLocked("no answer within " + SecondsText(timing_.connect));
    return false;
  }
  char* reason = nullptr;
  // Not wrapped in Calling: the state is still Connecting, so the connect deadline covers this
  // wait.
  SPDConnection* connection =
      spd_open2("tripfield", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &reason);
  std::unique_lock lock(mutex_);
  if (connection == nullptr) {
    LoseLocked(reason != nullptr ? Trimmed(reason) : "cannot connect");
    std::free(reason);
    return false;
  }
  std::free(reason);
  // Stored before the check below, so that Disconnect closes a connection that opened after the
  // link was given up.
  connection_ = connection;
  if (state_ == State::Lost || closing_) return false;
  // The library closes its descriptor when the daemon hangs up, and the number may then be
  // reused: a copy of our own keeps telling.
  hangupWatch_ = ::fcntl(connection->socket, F_DUPFD_CLOEXEC, 0);
  char* reply = nullptr;
  if (!Calling(lock, [&] {
        return spd_execute_command_with_reply(connection, "HISTORY GET CLIENT_ID", &reply) == 0;
      })) {
    std::free(reply);
    return false;
  }
  client_ = ClientIdOf(reply);
  std::free(reply);
  {
    Registry& registry = Registry::Instance();
    // Taken while the link's mutex is held. OnEvent therefore has to release the table before
    // Heard takes the link's mutex, or the two threads could deadlock.
    std::lock_guard guard(registry.mutex);
    registry.links[client_] = weak_from_this();
  }
  connection->callback_begin = [](size_t message, size_t client, SPDNotificationType type) {
    OnEvent(message, client, type);
  };
  // One handler serves all three events, and the type tells them apart. They are installed before
  // the notifications are turned on.
  connection->callback_end = connection->callback_begin;
  connection->callback_cancel = connection->callback_begin;
  for (SPDNotification notification : {SPD_BEGIN, SPD_END, SPD_CANCEL}) {
    if (!Calling(lock, [&] { return spd_set_notification_on(connection, notification) == 0; })) {
      error_ = "the daemon does not report the end of speech";
      return false;
    }
  }
  if (!ApplySettings(lock) || closing_) return false;
  state_ = State::Ready;
  wake_.notify_all();
  return true;
}

// A single Calling wraps all the settings, so the deadlines cover them together and not one by
// one.
bool SpeechdLink::ApplySettings(std::unique_lock<std::mutex>& lock) {
  SPDConnection* connection = Connection(connection_);
  // A value the daemon refuses leaves its default, and the voice speaks on: only the answers'
  // deadline counts.
  return Calling(lock, [&] {
    if (!ApplyVoiceSettings(connection, settings_))
      std::fputs("tripfield: speech-dispatcher refused part of the voice settings\n", stderr);
    return true;
  });
}

void SpeechdLink::Serve() {
  std::unique_lock lock(mutex_);
  SPDConnection* connection = Connection(connection_);
  for (;;) {
    switch (NextWork(lock)) {
      case Work::None:
        return;
      case Work::Close:
        if (sent_) Calling(lock, [&] { return spd_cancel(connection) == 0; });
        return;
      case Work::Cancel:
        // Marked before the mutex is released, so that NextWork waits for the cancel's report and
        // does not ask for a second cancel.
        sent_->cancelSent = true;
        if (!Calling(lock, [&] { return spd_cancel(connection) == 0; })) return;
        // The cancel's event may already have cleared sent_ during the call. Otherwise the daemon
        // gets a full probe interval to report it.
        if (sent_) sent_->heard = Clock::now();
        break;
      case Work::Probe:
        // Spaces the probes one interval apart. With the default timings, a daemon silent since 0
        // s is probed at 1 s, and the first check after 4 s finds the probe unanswered and loses
        // the link.
        sent_->heard = Clock::now();
        if (!Calling(lock, [&] {
              return spd_execute_command(connection, "HISTORY GET CLIENT_ID") == 0;
            })) {
          return;
        }
        break;
      case Work::Send: {
        // Moved out of the queue because StopAll or Close may clear it while the library still
        // reads the text.
        Waiting next = std::move(queue_.front());
        queue_.pop_front();
        // Sent from here on, so that the message is not finished while its rate is set.
        sent_ = Sent{next.message, 0, false, false, Clock::now()};
        // With the connection at 0, messages carrying rates 0, 30 and 30 cost one call, before the
        // second. An empty rate leaves the connection as it is.
        if (next.rate && next.rate != rateSet_) {
          // A rate the daemon refuses leaves the one before; the words go on.
          const int rate = *next.rate;
          if (!Calling(lock, [&] {
                spd_set_voice_rate(connection, rate);
                return true;
              })) {
            return;
          }
          rateSet_ = rate;
          if (!sent_ || sent_->stopAsked) {  // stopped meanwhile: never said
            sent_.reset();
            break;
          }
        }
        // Of the daemon's priorities, "message" never lets another message of ours replace
        // this one.
        int id = 0;
        if (!Calling(lock, [&] {
              id = spd_say(connection, SPD_MESSAGE, next.text.c_str());
              // Zero counts as a refusal too, which keeps it free to mean "number not known yet"
              // in daemonId.
              return id > 0;
            })) {
          return;
        }
        if (!sent_) break;
        sent_->daemonId = id;
        sent_->heard = Clock::now();
        // Looked up by number, since a late event of an earlier message may have been stored here
        // as well.
        const auto found = early_.find(id);
        const Early early = found != early_.end() ? found->second : Early{};
        early_.clear();
        const std::size_t message = sent_->message;
        if (early.ended) sent_.reset();
        if (early.begun && observer_) {
          BeginObserver observer = observer_;
          // The observer runs unlocked, so it may call back into the link. Here it runs on the
          // link's thread, unlike in Heard, and gets the time the event arrived, not the time of
          // the daemon's answer.
          lock.unlock();
          observer(message, *early.begun);
          lock.lock();
        }
        break;
      }
    }
  }
}

SpeechdLink::Work SpeechdLink::NextWork(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    if (state_ == State::Lost) return Work::None;
    if (closing_) return Work::Close;
    const Clock::time_point now = Clock::now();
    std::optional<Clock::time_point> wakeAt;
    // Tested before stopAsked, which stays true after the cancel and would otherwise request it
    // again.
    if (sent_ && sent_->cancelSent) {
      // The daemon reports a cancel only for a message it still had: one that ended as the
      // cancel went out may report nothing more.
      if (now >= sent_->heard + timing_.probe) {
        sent_.reset();
        continue;
      }
      wakeAt = sent_->heard + timing_.probe;
    } else if (sent_ && sent_->stopAsked) {
      return Work::Cancel;
    } else if (sent_) {
      if (now >= sent_->heard + timing_.probe) return Work::Probe;
      wakeAt = sent_->heard + timing_.probe;
    } else if (!queue_.empty()) {
      // Only the front's time counts, so order holds even when a later message is due sooner. With
      // the default hold, a message said at 100 ms goes at 105 ms.
      if (now >= queue_.front().sendAt) return Work::Send;
      wakeAt = queue_.front().sendAt;
    }
    if (wakeAt) {
      wake_.wait_until(lock, *wakeAt);
    } else {
      wake_.wait(lock);
    }
  }
}

// Runs on every way out of Run, including a failed Connect, so the connection may be null. The
// mutex is released before spd_close because the reading thread it ends may be waiting for it in
// Heard.
void SpeechdLink::Disconnect() {
  std::unique_lock lock(mutex_);
  SPDConnection* connection = Connection(connection_);
  connection_ = nullptr;
  lock.unlock();
  // Nothing here waits for the daemon: the library ends its reading thread and closes the
  // socket.
  if (connection != nullptr) spd_close(connection);
  {
    Registry& registry = Registry::Instance();
    std::lock_guard guard(registry.mutex);
    auto found = registry.links.find(client_);
    // Another link may have registered under the same number since; its entry must stay.
    if (found != registry.links.end() && found->second.lock().get() == this)
      registry.links.erase(found);
  }
  lock.lock();
  if (state_ != State::Lost) LoseLocked("closed");
  closed_ = true;
  wake_.notify_all();
}

void SpeechdLink::OnEvent(std::size_t daemonId, std::size_t client, int type) {
  std::shared_ptr<SpeechdLink> link;
  {
    Registry& registry = Registry::Instance();
    std::lock_guard guard(registry.mutex);
    auto found = registry.links.find(client);
    // The strong reference keeps the link alive until Heard returns, even if its other holders let
    // go.
    if (found != registry.links.end()) link = found->second.lock();
  }
  if (link) link->Heard(static_cast<int>(daemonId), type);
}

void SpeechdLink::Heard(int daemonId, int type) {
  BeginObserver observer;
  std::size_t message = 0;
  {
    std::lock_guard lock(mutex_);
    if (state_ != State::Ready || !sent_) return;
    if (sent_->daemonId == 0) {
      // Before Say's answer: only this message can be speaking, and its number is not known.
      Early& early = early_[daemonId];
      if (type == SPD_EVENT_BEGIN) {
        early.begun = Clock::now();
      } else {
        early.ended = true;
      }
      return;
    }
    // An event for any other number, such as a message already given up, must not end the current
    // one.
    if (sent_->daemonId != daemonId) return;
    sent_->heard = Clock::now();
    if (type == SPD_EVENT_BEGIN) {
      observer = observer_;
      message = sent_->message;
    } else {
      // End and cancel both finish the message, and the wake lets NextWork send the next.
      sent_.reset();
      wake_.notify_all();
    }
  }
  if (observer) observer(message, Clock::now());
}

SpeechdLink::State SpeechdLink::WaitWhileConnecting(Clock::time_point until,
                                                    const std::function<bool()>& stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    CheckLocked();
    if (state_ != State::Connecting) return state_;
    const Clock::time_point now = Clock::now();
    if (now >= until || (stop && stop())) return state_;
    // Short slices, because nothing signals the condition when `stop` turns true or a deadline
    // passes.
    wake_.wait_until(lock, std::min(until, now + std::chrono::milliseconds(5)));
  }
}

SpeechdLink::State SpeechdLink::Now() {
  std::lock_guard lock(mutex_);
  CheckLocked();
  return state_;
}

std::string SpeechdLink::Error() {
  std::lock_guard lock(mutex_);
  return error_;
}

bool SpeechdLink::Say(std::size_t message, std::string text) {
  std::lock_guard lock(mutex_);
  CheckLocked();
  if (state_ != State::Ready) return false;
  // The rate is captured now, so a later SetRate leaves this message alone.
  queue_.push_back(Waiting{message, std::move(text), Clock::now() + timing_.hold, rate_});
  lastSaid_ = message;
  wake_.notify_all();
  return true;
}

void SpeechdLink::SetRate(int rate) {
  std::lock_guard lock(mutex_);
  rate_ = rate;
}

void SpeechdLink::Awaited(std::size_t message) {
  std::lock_guard lock(mutex_);
  for (Waiting& waiting : queue_) {
    if (waiting.message == message && waiting.sendAt > Clock::now()) {
      waiting.sendAt = Clock::now();
      wake_.notify_all();
    }
  }
}

void SpeechdLink::Stop(std::size_t message) {
  std::lock_guard lock(mutex_);
  std::erase_if(queue_, [&](const Waiting& waiting) { return waiting.message == message; });
  if (sent_ && sent_->message == message) {
    // Only a mark: the link's thread sends the cancel. If the daemon has not yet given the
    // message's number, the mark waits until Serve has it.
    sent_->stopAsked = true;
    wake_.notify_all();
  }
}

void SpeechdLink::StopAll() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  if (sent_) {
    sent_->stopAsked = true;
    wake_.notify_all();
  }
}

bool SpeechdLink::Finished(std::size_t message) {
  std::lock_guard lock(mutex_);
  CheckLocked();
  // A number above lastSaid_ was never accepted by Say, so there is no end to wait for.
  if (state_ == State::Lost || message > lastSaid_) return true;
  if (sent_ && sent_->message == message) return false;
  for (const Waiting& waiting : queue_) {
    if (waiting.message == message) return false;
  }
  return true;
}

void SpeechdLink::SetBeginObserver(BeginObserver observer) {
  std::lock_guard lock(mutex_);
  // Heard and Serve call a copy, so the old observer may still run once after this returns.
  observer_ = std::move(observer);
}

void SpeechdLink::Close(Clock::duration wait) {
  std::unique_lock lock(mutex_);
  closing_ = true;
  queue_.clear();
  wake_.notify_all();
  // With a zero wait this only leaves the request; the detached thread holds its own reference and
  // finishes alone.
  wake_.wait_until(lock, Clock::now() + wait, [&] { return closed_ || state_ == State::Lost; });
}

void SpeechdLink::LoseLocked(const std::string& why) {
  if (state_ == State::Lost) return;
  state_ = State::Lost;
  // The first reason recorded is kept.
  if (error_.empty()) error_ = why;
  // A call waiting for an answer that will not come, and the library's reading thread, end
  // when the socket does; the descriptor itself stays open until the link goes.
  if (hangupWatch_ >= 0) ::shutdown(hangupWatch_, SHUT_RDWR);
  queue_.clear();
  sent_.reset();
  early_.clear();
  wake_.notify_all();
}

void SpeechdLink::CheckLocked() {
  if (state_ == State::Lost) return;
  const Clock::time_point now = Clock::now();
  // The state stays Connecting until Connect has finished, so this one limit covers the knock, the
  // opening, the settings and the notifications together.
  if (state_ == State::Connecting && now - started_ > timing_.connect) {
    LoseLocked("no answer within " + SecondsText(timing_.connect));
  } else if (callSince_ && now - *callSince_ > timing_.reply) {
    LoseLocked("no answer within " + SecondsText(timing_.reply));
  } else if (HungUp()) {
    LoseLocked("the daemon hung up");
  }
}

bool SpeechdLink::HungUp() const {
  if (hangupWatch_ < 0) return false;
  pollfd watch{hangupWatch_, POLLRDHUP, 0};
  // A zero timeout makes this a glance, not a wait. A poll that fails counts as not hung up.
  return ::poll(&watch, 1, 0) == 1 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

}  // namespace tripfield
