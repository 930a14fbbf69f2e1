#include <array>

#include "platform/runtime_failure.h"
#include "speech/sound_files.h"
#include "speech/speaker.h"

namespace tripfield {

namespace {

struct CellSounds {
  std::int16_t code;
  std::string_view word;   // WordMode: always waited for
  std::string_view sound;  // the short style
  bool waitForSound;       // only the edge blocks in the short style
};

constexpr std::array<CellSounds, 6> Sounds{{
    {CellEdge, WordEdgeSound, EdgeSound, true},
    {CellClear, WordClearedSound, EmptySound, false},
    {CellFlagged, WordFlaggedSound, FlaggedSound, false},
    {CellUnknown, WordUnknownSound, UnknownSound, false},
    {CellPossible, WordPossibleSound, PossibilitySound, false},
    {CellBomb, WordExplodedBombSound, BombSound, false},
}};

}  // namespace

void Speaker::AnnounceCell(const CellGrid& Board, bool WordMode, std::int16_t row, std::int16_t col,
                           const SpatialCues& cues) {
  if (!InGrid(row, col)) throw RuntimeFailure("AnnounceCell: the cell lies outside the board");
  const std::int16_t c = Board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  // Words and numbers are speech: they move with the column but keep their pitch.
  const SoundPlace place = PlaceOfCell(cues, row, col);
  const SoundPlace spoken{place.Pan, 1.0};

  // Numbers sound the same in both styles and never block: the player can go on at once.
  if (c >= 1 && c <= 8) {
    Play(NumberSound(c), spoken);
    WaitSeconds(0.1f);
    return;
  }
  for (const CellSounds& s : Sounds) {
    if (s.code != c) continue;
    if (WordMode) {
      PlayAndWait(s.word, spoken);
    } else if (s.waitForSound) {
      PlayAndWait(s.sound, place);
    } else {
      Play(s.sound, place);
    }
    return;
  }
}

}  // namespace tripfield
