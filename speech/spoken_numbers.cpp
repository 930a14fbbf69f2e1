#include <cmath>
#include <limits>

#include "platform/runtime_failure.h"
#include "speech/sound_files.h"
#include "speech/speaker.h"

namespace tripfield {

namespace {

// The recordings that say n, 0..999 in the manner of spoken English; none for anything else.
std::vector<std::string_view> NumberPieces(std::int32_t n) {
  if (n == 0) return {ZeroSound};
  if (n < 0 || n >= 1000) return {};
  std::vector<std::string_view> pieces;
  std::int32_t r = n;
  if (r >= 100) {
    const std::int32_t h = r / 100;
    r -= 100 * h;
    pieces.push_back(NumberSound(h));
    pieces.push_back(HundredSound);
    if (r > 0) pieces.push_back(AndSound);
  }
  if (r > 20) {
    const std::int32_t t = r / 10;
    r -= 10 * t;
    pieces.push_back(NumberSound(10 * t));
  }
  if (r > 0) pieces.push_back(NumberSound(r));
  return pieces;
}

}  // namespace

void Speaker::SpeakNumber(std::int32_t n) {
  const std::vector<std::string_view> pieces = NumberPieces(n);
  if (pieces.empty() || PlayPhraseAndWait(pieces)) return;
  if (n == 0) {
    PlayAndWait(ZeroSound);
    return;
  }
  // Each piece is preceded by a pump, so keys reach the game while a number is spoken.
  for (std::string_view piece : pieces) {
    platform_.PumpEvents();
    PlayAndWait(piece);
  }
}

void Speaker::SpeakTime(float seconds) {
  // Round half to even, as the conversion to a 32-bit integer does; beyond its range the
  // conversion fails.
  const double rounded = std::nearbyint(static_cast<double>(seconds));
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    throw RuntimeFailure("SpeakTime: the time does not fit");
  }
  const auto total = static_cast<std::int32_t>(rounded);
  const std::int32_t minutes = total / 60;
  const std::int32_t rest = total - 60 * minutes;
  std::vector<std::string_view> phrase = NumberPieces(minutes);
  phrase.push_back(MinutesSound);
  for (std::string_view piece : NumberPieces(rest))
    phrase.push_back(piece);
  phrase.push_back(SecondsSound);
  if (PlayPhraseAndWait(phrase)) return;
  SpeakNumber(minutes);
  PlayAndWait(MinutesSound);
  SpeakNumber(rest);
  PlayAndWait(SecondsSound);
}

}  // namespace tripfield
