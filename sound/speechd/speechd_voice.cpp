#include "sound/speechd/speechd_voice.h"

#include <signal.h>

#include <algorithm>
#include <csignal>
#include <utility>

namespace tripfield {

namespace {

// The voice's end waits this long for its cancel to reach the daemon, and no longer.
constexpr auto CloseWait = std::chrono::milliseconds(200);
constexpr std::size_t MaxAbandoned = 3;

}  // namespace

Result<std::unique_ptr<SpeechdVoice>> SpeechdVoice::Open() {
  return Open(Options{});
}

Result<std::unique_ptr<SpeechdVoice>> SpeechdVoice::Open(const Options& options) {
  // A daemon that goes away must not end the game: a write to its socket then fails instead.
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
    std::signal(SIGPIPE, SIG_IGN);
  auto link = SpeechdLink::Start(options.settings, options.timing, {});
  const SpeechdLink::State state =
      link->WaitWhileConnecting(Clock::now() + options.timing.connect, options.stop);
  if (state != SpeechdLink::State::Ready) {
    Failure failure{state == SpeechdLink::State::Lost ? link->Error() : "stopped while connecting"};
    link->Close(Clock::duration::zero());
    return failure;
  }
  return Result<std::unique_ptr<SpeechdVoice>>(
      std::unique_ptr<SpeechdVoice>(new SpeechdVoice(options, std::move(link))));
}

SpeechdVoice::SpeechdVoice(const Options& options, std::shared_ptr<SpeechdLink> link)
    : options_(options),
      playerRate_(options.settings.rate),
      link_(std::move(link)),
      lastAttempt_(Clock::now()) {}

SpeechdVoice::~SpeechdVoice() {
  if (link_) link_->Close(CloseWait);
}

bool SpeechdVoice::Speaks() {
  return link_ && link_->Now() == SpeechdLink::State::Ready;
}

std::optional<std::size_t> SpeechdVoice::Say(const std::string& text) {
  if (link_->Say(next_, text)) return next_++;
  if (link_->Now() == SpeechdLink::State::Lost) Reconnect();
  return std::nullopt;
}

void SpeechdVoice::Reconnect() {
  if (Clock::now() - lastAttempt_ < options_.reconnectEvery) return;
  // A link stuck in the library keeps its thread for as long as the daemon does not answer: a
  // few of them, not one more every few seconds.
  std::erase_if(abandoned_, [](const std::weak_ptr<SpeechdLink>& link) { return link.expired(); });
  if (abandoned_.size() >= MaxAbandoned) return;
  abandoned_.push_back(link_);
  // The attempt runs on the new link's thread.
  link_ = SpeechdLink::Start(options_.settings, options_.timing, observer_);
  linkFirst_ = next_;
  lastAttempt_ = Clock::now();
}

SpeechdLink* SpeechdVoice::LinkOf(std::size_t message) {
  return message >= linkFirst_ ? link_.get() : nullptr;
}

void SpeechdVoice::Awaited(std::size_t message) {
  if (SpeechdLink* link = LinkOf(message)) link->Awaited(message);
}

void SpeechdVoice::Stop(std::size_t message) {
  if (SpeechdLink* link = LinkOf(message)) link->Stop(message);
}

void SpeechdVoice::CancelAll() {
  link_->StopAll();
}

bool SpeechdVoice::Finished(std::size_t message) {
  SpeechdLink* link = LinkOf(message);
  return link == nullptr || link->Finished(message);
}

int SpeechdVoice::RateFor(std::optional<int> own, int steps) {
  return std::clamp(own.value_or(0) + steps * RateStep, -100, 100);
}

void SpeechdVoice::SetFaster(int steps) {
  const int rate = RateFor(playerRate_, steps);
  options_.settings.rate = rate;
  link_->SetRate(rate);
}

void SpeechdVoice::SetBeginObserver(SpeechdLink::BeginObserver observer) {
  observer_ = observer;
  link_->SetBeginObserver(std::move(observer));
}

}  // namespace tripfield
