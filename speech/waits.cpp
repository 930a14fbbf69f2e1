#include <algorithm>

#include "platform/key_codes.h"
#include "speech/sound_files.h"
#include "speech/speaker.h"

namespace tripfield {

namespace {

constexpr double SecondsPerDay = 86400.0;
// How long a wait for a sound's end sleeps between looks: short enough that the next piece of
// a phrase follows at once, long enough to cost nothing. A key wakes it sooner.
constexpr double SoundPollSeconds = 0.005;
constexpr double MinimumSleep = 0.001;

}  // namespace

void Speaker::WaitSeconds(float seconds) {
  const float start = platform_.Timer();
  for (;;) {
    const float target = start + seconds;
    const float now = platform_.Timer();
    // The clock starts again at midnight: past it, the time waited is counted across the wrap.
    double waited = static_cast<double>(now) - start;
    if (now < start) waited += SecondsPerDay;
    if (now >= start ? now >= target : waited >= seconds) return;
    platform_.Sleep(std::max(static_cast<double>(seconds) - waited, MinimumSleep));
  }
}

void Speaker::PlayEdgeSound(const SpatialCues& cues, std::int16_t row, std::int16_t col) {
  Play(EdgeSound, PlaceOfCell(cues, row, col));
}

void Speaker::PlayAndWait(std::string_view file, SoundPlace place) {
  WaitForEndOrAlt(Play(file, place));
}

bool Speaker::PlayPhraseAndWait(const std::vector<std::string_view>& files) {
  const std::int16_t slot = form1_.PlayPhrase(files);
  if (slot == 0) return false;
  if (Volume != 0) form1_.SetVolume(slot, Volume);
  WaitForEndOrAlt(slot);
  return true;
}

void Speaker::WaitForEndOrAlt(std::int16_t slot) {
  platform_.PumpEvents();
  for (;;) {
    if (globals_.LastKeyCode == vk::Alt) {
      form1_.DeleteSound(slot);
      return;
    }
    if (!form1_.IsPlaying(slot)) return;
    PumpAfterShortWait();
  }
}

void Speaker::PumpAfterShortWait() {
  platform_.WaitForEvent(SoundPollSeconds);
  platform_.PumpEvents();
}

void Speaker::WaitForKeyDiscarding() {
  do {
    globals_.LastKeyCode = 0;
    platform_.WaitForInput();
    platform_.PumpEvents();
  } while (globals_.LastKeyCode == 0);
}

}  // namespace tripfield
