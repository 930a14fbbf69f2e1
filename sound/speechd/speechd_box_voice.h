#pragma once

#include <memory>
#include <string>
#include <thread>

#include "sound/speechd/speechd_voice.h"

namespace tripfield {

// Says the text of a message box that no screen reader reads through speech-dispatcher, whatever
// voice the game's words have, and never keeps the box waiting on the daemon. With the game's
// own connection it says the text there, as the game says its words. Without one it opens one
// of its own at the first box, on a thread of its own, so that a daemon that is slow or does not
// answer holds up nothing; each box then cuts the last one's text short, as a screen reader
// does when the next dialog comes up. Nothing is said when no daemon answers.
class SpeechdBoxVoice {
 public:
  // `gameVoice` may be null, and must outlive this.
  explicit SpeechdBoxVoice(SpeechdVoice* gameVoice) : gameVoice_(gameVoice) {}
  ~SpeechdBoxVoice();
  SpeechdBoxVoice(const SpeechdBoxVoice&) = delete;
  SpeechdBoxVoice& operator=(const SpeechdBoxVoice&) = delete;

  void Say(const std::string& text);

 private:
  struct Queue;

  static void Run(std::shared_ptr<Queue> queue);

  SpeechdVoice* gameVoice_;
  // Shared with the thread, which may outlive this when the daemon never answers it.
  std::shared_ptr<Queue> queue_;
  std::thread thread_;
};

}  // namespace tripfield
