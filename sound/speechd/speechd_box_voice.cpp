#include "sound/speechd/speechd_box_voice.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "sound/speechd/orca_settings.h"

namespace tripfield {

namespace {

// How long the end of the program waits for the thread to close its connection.
constexpr std::chrono::seconds ThreadEndAtExit{1};

}  // namespace

struct SpeechdBoxVoice::Queue {
  std::mutex mutex;
  std::condition_variable changed;
  // Only the newest box's text: one that was never said belongs to a box already closed.
  std::optional<std::string> next;
  bool stop = false;
  bool ended = false;
};

void SpeechdBoxVoice::Run(std::shared_ptr<Queue> queue) {
  std::unique_ptr<SpeechdVoice> voice;
  for (;;) {
    std::string text;
    {
      std::unique_lock lock(queue->mutex);
      queue->changed.wait(lock, [&] { return queue->stop || queue->next; });
      if (queue->stop) break;
      text = std::move(*queue->next);
      queue->next.reset();
    }
    if (!voice) {
      // In the player's own voice, as the game's words would be.
      SpeechdVoice::Options options;
      options.settings = ReadOrcaVoiceSettings();
      // Unsaid when it fails: the box and stderr hold the text, and the next box tries again.
      Result<std::unique_ptr<SpeechdVoice>> opened = SpeechdVoice::Open(options);
      if (opened) voice = std::move(opened).value();
    }
    if (!voice) continue;
    voice->CancelAll();
    // A connection that is lost is opened again at the next box.
    if (!voice->Say(text)) voice.reset();
  }
  voice.reset();
  std::lock_guard lock(queue->mutex);
  queue->ended = true;
  queue->changed.notify_all();
}

void SpeechdBoxVoice::Say(const std::string& text) {
  if (gameVoice_ != nullptr) {
    gameVoice_->Say(text);
    return;
  }
  if (!queue_) {
    queue_ = std::make_shared<Queue>();
    // The thread is born with the termination signals blocked: they belong to the game's
    // thread, which ends the program, never to a thread that waits on the daemon.
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    thread_ = std::thread(Run, queue_);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  std::lock_guard lock(queue_->mutex);
  queue_->next = text;
  queue_->changed.notify_all();
}

SpeechdBoxVoice::~SpeechdBoxVoice() {
  if (!queue_) return;
  std::unique_lock lock(queue_->mutex);
  queue_->stop = true;
  queue_->changed.notify_all();
  // A thread still waiting on a daemon that does not answer is left to the end of the process.
  const bool ended = queue_->changed.wait_for(lock, ThreadEndAtExit, [&] { return queue_->ended; });
  lock.unlock();
  if (ended) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

}  // namespace tripfield
