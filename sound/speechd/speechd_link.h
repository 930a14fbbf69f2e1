#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sound/speechd/voice_settings.h"

namespace tripfield {

// One connection to speech-dispatcher, made and used by a thread of its own: every library call
// that waits for the daemon's answer runs there, so the game's thread never waits on the daemon.
// Its calls here only look at shared state and wake the thread.
//
// The daemon holds at most the message being spoken; the others wait here, in the order said,
// so that a message stopped before its turn is never sent and stopping the one being spoken
// cancels nothing else. A message said is also held back a few milliseconds unless it is waited
// for, so that a word stopped as soon as it is said (Alt ending a report) is never sent either.
//
// The link is lost when the daemon hangs up, refuses a call, or leaves one unanswered past the
// reply deadline: every message then counts as finished, and the socket is shut so that the
// library's waits end. The thread is never joined: one that the library still keeps (a daemon
// that answered the knock and then nothing, inside spd_open2) holds its own reference to the
// state it touches.
class SpeechdLink : public std::enable_shared_from_this<SpeechdLink> {
 public:
  using Clock = std::chrono::steady_clock;
  using BeginObserver = std::function<void(std::size_t message, Clock::time_point)>;

  struct Timing {
    Clock::duration connect = std::chrono::seconds(1);
    Clock::duration reply = std::chrono::seconds(3);
    // While a message is being spoken, a daemon silent this long is asked whether it still
    // answers: one stopped (SIGSTOP, a hung module) never reports the message's end.
    Clock::duration probe = std::chrono::seconds(1);
    Clock::duration hold = std::chrono::milliseconds(5);
  };

  enum class State { Connecting, Ready, Lost };

  // Starts connecting, on the link's own thread, with the library's address (SPEECHD_ADDRESS,
  // else the user's own socket) and its autospawn.
  static std::shared_ptr<SpeechdLink> Start(const VoiceSettings& settings, const Timing& timing,
                                            BeginObserver observer);
  ~SpeechdLink();
  SpeechdLink(const SpeechdLink&) = delete;
  SpeechdLink& operator=(const SpeechdLink&) = delete;

  // Waits while connecting, until `until` or until `stop` answers true (it is asked every few
  // milliseconds). Past the connect deadline the link is lost.
  State WaitWhileConnecting(Clock::time_point until, const std::function<bool()>& stop);
  State Now();
  // Why the link was lost, in the library's words when it gave some.
  std::string Error();

  // Queues a message under the caller's number, which grows with every message; false when the
  // link is not ready.
  bool Say(std::size_t message, std::string text);
  // The rate, -100 to 100, of the messages said from now on; those said before keep theirs.
  void SetRate(int rate);
  // The caller is waiting for the message: it goes without the hold.
  void Awaited(std::size_t message);
  // A message still waiting here is dropped; the one being spoken is cancelled.
  void Stop(std::size_t message);
  void StopAll();
  // True once the daemon reported the message's end or its cancelling, once it was stopped
  // before being sent, or once the link is lost.
  bool Finished(std::size_t message);
  void SetBeginObserver(BeginObserver observer);

  // The link's owner goes: what is being spoken is cancelled and the connection closed, waited
  // for at most `wait`; a daemon that does not answer is left to the link's thread.
  void Close(Clock::duration wait);

 private:
  struct Waiting {
    std::size_t message;
    std::string text;
    Clock::time_point sendAt;
    std::optional<int> rate;  // set on the connection before the message, when it differs
  };
  struct Sent {
    std::size_t message;
    int daemonId = 0;  // 0 until the daemon's answer gives it
    bool stopAsked = false;
    bool cancelSent = false;
    Clock::time_point heard;  // the last answer or event about it
  };
  struct Early {
    std::optional<Clock::time_point> begun;
    bool ended = false;
  };
  enum class Work { None, Close, Cancel, Send, Probe };

  SpeechdLink(const VoiceSettings& settings, const Timing& timing, BeginObserver observer);
  static void Run(std::shared_ptr<SpeechdLink> link);
  static void OnEvent(std::size_t daemonId, std::size_t client, int type);

  bool Connect();
  // The player's voice on the fresh connection, each value that is set; false when the link was
  // lost meanwhile.
  bool ApplySettings(std::unique_lock<std::mutex>& lock);
  void Serve();
  void Disconnect();
  // The next thing for the thread to do, waiting for it; called with the lock held.
  Work NextWork(std::unique_lock<std::mutex>& lock);
  // Runs a library call that waits for an answer, with the lock released; false when the link
  // was lost meanwhile.
  template <typename Call>
  bool Calling(std::unique_lock<std::mutex>& lock, Call call);
  void Heard(int daemonId, int type);
  // Called with the lock held.
  void LoseLocked(const std::string& why);
  void CheckLocked();
  bool HungUp() const;

  const VoiceSettings settings_;  // the player's voice, for every connection made
  const Timing timing_;
  std::mutex mutex_;
  std::condition_variable wake_;
  State state_ = State::Connecting;
  std::string error_;
  Clock::time_point started_;
  std::optional<Clock::time_point> callSince_;  // a call waiting for the daemon's answer
  bool closing_ = false;
  bool closed_ = false;
  std::deque<Waiting> queue_;
  std::optional<Sent> sent_;
  std::map<int, Early> early_;  // events of a message whose number the daemon has not yet given
  std::size_t lastSaid_ = 0;
  std::optional<int> rate_;     // for the messages said from now on
  std::optional<int> rateSet_;  // on the connection
  BeginObserver observer_;
  // Touched by the link's thread alone, except the watch, which only polls.
  void* connection_ = nullptr;  // the library's connection is an unnamed struct
  std::size_t client_ = 0;
  int hangupWatch_ = -1;
};

}  // namespace tripfield
