/*
 * Speaks a fixed table of words with their cell sounds, one entry at a time, moving or repeating
 * by the key left in LastKeyCode until one leaves the list.
 */
#include <algorithm>
#include <array>

#include "platform/key_codes.h"
#include "speech/list_keys.h"
#include "speech/sound_files.h"
#include "speech/speaker.h"

namespace tripfield {

namespace {

struct LegendEntry {
  std::string_view word;
  std::string_view sound;
  // False only for the edge sound, which may still be playing while the next key is awaited.
  bool waitForSound;
};

// One entry per kind of cell; numbers have none.
constexpr std::array<LegendEntry, 6> Legend{{
    {WordUnknownSound, UnknownSound, true},
    {WordClearedSound, EmptySound, true},
    {WordFlaggedSound, FlaggedSound, true},
    {WordEdgeSound, EdgeSound, false},
    {WordPossibleSound, PossibilitySound, true},
    {WordExplodedBombSound, BombSound, true},
}};

}  // namespace

void Speaker::SoundLegend() {
  // Counts from 1 and is clamped to 1..6, so entry - 1 is a valid index.
  int entry = 1;
  auto present = [&] {
    const LegendEntry& e = Legend[static_cast<std::size_t>(entry - 1)];
    PlayAndWait(e.word);
    if (e.waitForSound) {
      PlayAndWait(e.sound);
    } else {
      Play(e.sound);
    }
  };
  PlayAndWait(LegendTitleSound);
  present();
  for (;;) {
    WaitForKeyDiscarding();
    const ListKey does = CommandOf(ListKeys, globals_.LastKeyCode);
    if (does == ListKey::Choose || globals_.LastKeyCode == vk::Escape) {
      globals_.LastKeyCode = 0;
      return;
    }
    if (does == ListKey::Next) {
      entry = std::min(entry + 1, static_cast<int>(Legend.size()));
    } else if (does == ListKey::Previous) {
      entry = std::max(entry - 1, 1);
    } else if (globals_.LastKeyCode == vk::Slash) {
      SayHelp(LegendHelpSounds);
    } else {
      Play(ErrorSound);
    }
    // At either end the clamp makes this the same entry again, as it is after help or a wrong key.
    present();
  }
}

}  // namespace tripfield
