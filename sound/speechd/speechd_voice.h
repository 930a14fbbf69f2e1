#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "sound/speechd/speechd_link.h"
#include "sound/speechd/voice_settings.h"

namespace tripfield {

// The game's voice in speech-dispatcher. Messages are spoken in the order said; no call waits
// on the daemon, except Open, for at most its connect deadline. A daemon lost (gone, or no
// longer answering) is connected again by a later Say, at most once every few seconds, on the
// link's own thread; until then Say answers nothing and the caller plays its recording.
//
// To say one text: Open, then Say; the text is spoken while the voice lives.
class SpeechdVoice {
 public:
  using Clock = SpeechdLink::Clock;

  struct Options {
    VoiceSettings settings;  // put on every connection, as it is made
    SpeechdLink::Timing timing;
    Clock::duration reconnectEvery = std::chrono::seconds(3);
    // Asked while Open waits to connect: true ends the wait (the program is being ended).
    std::function<bool()> stop;
  };

  // A failure saying why when the daemon cannot be reached in time (and the library could not
  // start one). The address is the library's: SPEECHD_ADDRESS, else the user's own socket.
  static Result<std::unique_ptr<SpeechdVoice>> Open();
  static Result<std::unique_ptr<SpeechdVoice>> Open(const Options& options);
  ~SpeechdVoice();
  SpeechdVoice(const SpeechdVoice&) = delete;
  SpeechdVoice& operator=(const SpeechdVoice&) = delete;

  // Whether a text said now goes to the daemon.
  bool Speaks();
  // The message's number; nothing when the daemon is lost.
  std::optional<std::size_t> Say(const std::string& text);
  // The caller waits for the message: it is sent without the short hold.
  void Awaited(std::size_t message);
  // Ends one message: never sent if its turn has not come, cancelled if it is being spoken.
  void Stop(std::size_t message);
  void CancelAll();
  // True once the daemon reported the message's end or its cancelling, once it was stopped, or
  // once the daemon was lost.
  bool Finished(std::size_t message);
  // Messages said from now on are spoken `steps` steps quicker than the player's own rate (the
  // settings', else the daemon's neutral 0); 0 steps is that rate again. Kept across reconnects.
  void SetFaster(int steps);
  // The daemon's rate for so many steps; each step is about a third quicker, as the pack's
  // faster recordings are.
  static int RateFor(std::optional<int> own, int steps);
  static constexpr int RateStep = 30;

  // Told, on the library's thread, when the daemon begins speaking a message.
  void SetBeginObserver(SpeechdLink::BeginObserver observer);

 private:
  SpeechdVoice(const Options& options, std::shared_ptr<SpeechdLink> link);
  // The link that holds `message`, if it is the one in use.
  SpeechdLink* LinkOf(std::size_t message);
  // A new link in place of a lost one, when the last attempt is far enough back.
  void Reconnect();

  Options options_;  // the settings' rate is the one chosen last, for a new link
  std::optional<int> playerRate_;
  std::shared_ptr<SpeechdLink> link_;
  std::size_t linkFirst_ = 1;  // the first message given to link_
  std::size_t next_ = 1;
  Clock::time_point lastAttempt_;
  SpeechdLink::BeginObserver observer_;
  std::vector<std::weak_ptr<SpeechdLink>> abandoned_;  // lost links whose thread may still run
};

}  // namespace tripfield
