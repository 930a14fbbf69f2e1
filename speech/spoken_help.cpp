/*
 * Plays phrases in turn and drops the rest at the first key pressed.
 */
#include "platform/key_codes.h"
#include "speech/speaker.h"

namespace tripfield {

void Speaker::SayHelp(std::span<const std::string_view> phrases) {
  // A key left from before would otherwise end the help at its first phrase.
  globals_.LastKeyCode = 0;
  for (std::string_view phrase : phrases) {
    std::int16_t slot = Play(phrase);
    platform_.PumpEvents();
    while (globals_.LastKeyCode == 0 && form1_.IsPlaying(slot))
      PumpAfterShortWait();
    if (globals_.LastKeyCode != 0) {
      form1_.DeleteSound(slot);
      if (globals_.LastKeyCode == vk::Alt) globals_.LastKeyCode = 0;
      return;
    }
  }
}

}  // namespace tripfield
