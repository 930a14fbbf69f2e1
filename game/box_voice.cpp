/*
 * Wraps a text callback so that the error sound is started before the text is handed on, using
 * only a slot the engine has already filled.
 */
#include "game/box_voice.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "speech/sound_files.h"

namespace tripfield {

namespace {

// The slot that holds the sound, or 0. The slot table names its sounds in upper case.
std::int16_t LoadedSlot(const EngineState& state, std::string_view file) {
  const auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  };
  for (std::int16_t i = 1; i <= state.SlotLimit && InSlotTable(i); ++i) {
    const auto slot = static_cast<std::size_t>(i);
    // A slot's file name counts only while the slot also holds a buffer.
    if (state.SlotBuffer[slot] &&
        std::equal(state.SlotFile[slot].begin(), state.SlotFile[slot].end(), file.begin(),
                   file.end(), same)) {
      return i;
    }
  }
  return 0;
}

}  // namespace

SayText BoxVoice(Form1& form1, SayText say) {
  // The engine is held by reference and must outlive the returned function, while the callback is
  // moved into it. An empty callback is allowed: the sound still plays.
  return [&form1, say = std::move(say)](const std::string& text) {
    if (const std::int16_t slot = LoadedSlot(form1.state, ErrorSound))
      form1.PlayOpenedSound(slot, 0, 0);
    if (say) say(text);
  };
}

}  // namespace tripfield
