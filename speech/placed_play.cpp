/*
 * Plays a sound at a pan and pitch, turning pitch into a playback rate through the file's own
 * rate, which ownRates_ remembers once learnt.
 */
#include <algorithm>

#include "sound/device/ds_flags.h"
#include "speech/sound_files.h"
#include "speech/speaker.h"

namespace tripfield {

namespace {

std::int32_t Scaled(std::int32_t rate, double pitch) {
  // Adding 0.5 before the cast rounds to nearest: 11025 at pitch 1.5 is 16537.5 and becomes 16538.
  return std::clamp(static_cast<std::int32_t>(rate * pitch + 0.5), DSBFREQUENCY_MIN,
                    DSBFREQUENCY_MAX);
}

}  // namespace

std::int16_t Speaker::Play(std::string_view file, SoundPlace place) {
  const std::string name(file);
  const auto known = std::find_if(ownRates_.begin(), ownRates_.end(), [&](const auto& entry) {
    return SameSoundFileName(entry.first, file);
  });
  if (known != ownRates_.end()) {
    return form1_.PlaySound(name, Volume, Scaled(known->second, place.Pitch), place.Pan, 0, 0);
  }
  if (place.Pitch == 1.0) return form1_.PlaySound(name, Volume, -1, place.Pan, 0, 0);

  // The first time off its pitch: the sound's own rate is learnt from its slot before it starts.
  const std::int16_t slot = form1_.PlaySound(name, Volume, -1, place.Pan, 0, FlagPrepareOnly);
  if (slot == 0) return 0;
  const std::int32_t rate = form1_.GetFrequency(slot);
  // With no positive rate nothing is remembered: the sound still starts, unshifted, and the next
  // off-pitch play asks again.
  if (rate > 0) {
    ownRates_.emplace_back(name, rate);
    form1_.SetFrequency(slot, Scaled(rate, place.Pitch));
  }
  form1_.PlayOpenedSound(slot, 0, 0);
  return slot;
}

}  // namespace tripfield
