#include <algorithm>
#include <array>

#include "platform/key_codes.h"
#include "speech/speaker.h"

namespace tripfield {

namespace {

struct LegendEntry {
  const char* word;
  const char* sound;
  bool waitForSound;
};

// One entry per kind of cell; numbers have none.
constexpr std::array<LegendEntry, 6> Legend{{
    {"wunknown.wav", "unknown.wav", true},
    {"wcleared.wav", "empty.wav", true},
    {"wflagged.wav", "flagged.wav", true},
    {"wedge.wav", "edge.wav", false},
    {"wpossible.wav", "possibility.wav", true},
    {"wexplodedbomb.wav", "bomb.wav", true},
}};

}  // namespace

void Speaker::SoundLegend() {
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
  PlayAndWait("wsounds.wav");
  present();
  for (;;) {
    WaitForKeyDiscarding();
    switch (globals_.LastKeyCode) {
      case vk::Down:
      case vk::Right:
      case vk::Letter('K'):
      case vk::Letter('L'):
        entry = std::min(entry + 1, static_cast<int>(Legend.size()));
        break;
      case vk::Letter('J'):
      case vk::Letter('I'):
      case vk::Left:
      case vk::Up:
        entry = std::max(entry - 1, 1);
        break;
      case vk::Enter:
      case vk::Escape:
        globals_.LastKeyCode = 0;
        return;
      default:
        Play("error.wav");
        break;
    }
    present();
  }
}

}  // namespace tripfield
