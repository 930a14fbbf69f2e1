/*
 * Carries out the commands a player gives during a game, from marking and scanning cells to music,
 * reports and leaving. Command looks the key up, runs one action and answers with what the caller
 * should do next. The actions share two positions in the state: the cursor, where the player
 * stands, and the announce pair, the cell last spoken about, which looking around moves without
 * moving the cursor. Switching the speech style repeats the cell at the announce pair, so actions
 * that finish on a cell leave the pair there.
 */
#include <string>

#include "game/failure.h"
#include "game/game.h"
#include "game/play_keys.h"
#include "platform/key_codes.h"
#include "sound/device/ds_flags.h"
#include "speech/list_keys.h"
#include "speech/sound_files.h"

namespace tripfield {

// Cases that break share the win test at the end, even those that change no cell. Reveal and
// LoadGame answer for themselves.
Game::After Game::Command(std::int16_t key) {
  switch (CommandOf(PlayKeys, key)) {
    case PlayCommand::Reveal:
      return Reveal();
    case PlayCommand::CycleMark:
      CycleMark();
      break;
    case PlayCommand::SwitchStyle:
      SwitchStyle();
      break;
    case PlayCommand::SoundLegend:
      speaker_.SoundLegend();
      break;
    case PlayCommand::SwitchMusic:
      SwitchMusic();
      break;
    case PlayCommand::SwitchSpatialSound:
      SwitchSpatialSound();
      break;
    case PlayCommand::StatusReport:
      StatusReport();
      break;
    case PlayCommand::SaveGame:
      SaveGame();
      break;
    case PlayCommand::LoadGame:
      return LoadGame();
    case PlayCommand::QuitQuestion:
      return QuitQuestion() ? After::MainMenu : After::WinTest;
    case PlayCommand::GoToFirstUnknown:
      return GoToFirstUnknown();
    case PlayCommand::SetBookmark:
      state.MarkRow = state.CursorRow;
      state.MarkCol = state.CursorCol;
      break;
    case PlayCommand::GoToBookmark:
      GoToBookmark();
      break;
    case PlayCommand::ScanThisRow:
      ScanRow(0);
      break;
    case PlayCommand::ScanRowAbove:
      ScanRow(-1);
      break;
    case PlayCommand::ScanRowBelow:
      ScanRow(+1);
      break;
    case PlayCommand::ReportCursorCell:
      ReportCursorCell();
      break;
    case PlayCommand::CountNeighbours:
      CountNeighbours();
      break;
    case PlayCommand::LookAtNeighbour:
      // One command covers several digit keys, so the key itself goes along to tell the direction.
      LookAtNeighbour(key);
      break;
    case PlayCommand::SpeechSlower:
      SpeakSpeed(-1);
      break;
    case PlayCommand::SpeechFaster:
      SpeakSpeed(+1);
      break;
    case PlayCommand::Help:
      speaker_.SayHelp(PlayHelpSounds);
      return After::NextKey;
    case PlayCommand::Hint:
      Hint();
      break;
    case PlayCommand::SpeakRecords:
      if (const auto board = RecordBoardOf(state.model.size)) {
        SpeakRecords(*board, *board);
      } else {
        Play(ErrorSound);  // a saved game of a size the menu does not offer
      }
      break;
    default:  // the moves, taken before any command, and keys that do nothing here
      break;
  }
  return After::WinTest;
}

// Steps an unrevealed cell from unknown to flagged to possible and back to unknown. With 10 flags
// left the count goes 9, 10, 10: only the flag itself uses one up. Any other cell answers with the
// error sound and keeps its code.
void Game::CycleMark() {
  std::int16_t& code = state.model.Cell(state.CursorRow, state.CursorCol);
  // The marks always answer with the short sounds, whatever the style.
  switch (code) {
    case CellFlagged:
      ++state.model.size.FlagsLeft;
      Play(PossibilitySound);
      code = CellPossible;
      break;
    case CellUnknown:
      --state.model.size.FlagsLeft;
      code = CellFlagged;
      Play(FlaggedSound);
      break;
    case CellPossible:
      code = CellUnknown;
      Play(UnknownSound);
      break;
    default:
      Play(ErrorSound);
      break;
  }
  // Done after an error too, so a style switch straight afterwards repeats this cell.
  state.AnnounceRow = state.CursorRow;
  state.AnnounceCol = state.CursorCol;
}

void Game::SwitchStyle() {
  state.WordMode = !state.WordMode;
  // Speaks the last announced cell, which need not be the one under the cursor, in the style just
  // chosen.
  Announce(state.AnnounceRow, state.AnnounceCol);
  KeepSettings();
}

void Game::SwitchMusic() {
  // What is kept is the player's choice: a song that cannot play is not the music turned off.
  state.MusicOff = state.MusicSlot != 0;
  if (state.MusicSlot == 0) {
    state.MusicSlot =
        form1_.PlaySound(std::string(SongSound), MusicLevel(FadedMusicVolume), -1, 0, 0, FlagLoop);
  } else {
    form1_.DeleteSound(state.MusicSlot);
  }
  KeepSettings();
}

void Game::SwitchSpatialSound() {
  state.SpatialSound = !state.SpatialSound;
  PlayAndWait(state.SpatialSound ? SpatialOnSound : SpatialOffSound);
  KeepSettings();
}

void Game::StatusReport() {
  // Flags placed are worked out from those left: 10 mines with 7 left gives 3. With more flags
  // than mines, FlagsLeft is negative and the sum still holds, as 10 - (-1) = 11.
  Speak(state.model.size.Mines - state.model.size.FlagsLeft);
  PlayAndWait(FlagsPlacedSound);
  Speak(state.model.size.Mines);
  speaker_.WaitSeconds(0.35f);
  // Each report takes four seconds off the game's time.
  state.StartTime += 4.0f;
  PlayAndWait(TimeSound);
  // Worked out only now, so the spoken time already has the reduction: 65 seconds become 61, plus
  // whatever the speech before it took.
  SpeakTime(ElapsedSince(state.StartTime));
}

// Yes is selected at the start, so choosing at once leaves the game. The list keys are tried
// first, and only a key they do not know reaches the letters below.
bool Game::QuitQuestion() {
  PlayAndWait(AreYouSureSound);
  state.MenuItem = 1;
  PlayAndWait(YesSound);
  for (bool asking = true; asking;) {
    speaker_.WaitForKeyDiscarding();
    switch (CommandOf(ListKeys, globals_.LastKeyCode)) {
      case ListKey::Next:
        state.MenuItem = 2;
        PlayAndWait(NoSound);
        // This continues the for loop, not the switch, and so skips the letter keys. Choose uses
        // the same path: with asking false, the loop condition ends the question.
        continue;
      case ListKey::Previous:
        state.MenuItem = 1;
        PlayAndWait(YesSound);
        continue;
      case ListKey::Choose:
        asking = false;
        continue;
      case ListKey::None:
        break;
    }
    switch (globals_.LastKeyCode) {
      // Escape answers no, as N does, whichever item was selected.
      case vk::Escape:
      case vk::Letter('N'):
        state.MenuItem = 2;
        asking = false;
        break;
      case vk::Letter('Y'):
        state.MenuItem = 1;
        asking = false;
        break;
      default:
        Play(ErrorSound);
        break;
    }
  }
  // Clears the answering key so that it is not still standing as the last key once the question is
  // over.
  globals_.LastKeyCode = 0;
  return state.MenuItem == 1;
}

// Searches row by row from the top left, regardless of where the cursor is, and moves the cursor
// only on a find. The place is then spoken column first, and the win test is skipped.
Game::After Game::GoToFirstUnknown() {
  // The announce pair is the scan's position, so a scan that finds nothing leaves it one past
  // the field's last row and column.
  const BoardModel& model = state.model;
  for (state.AnnounceRow = 1; state.AnnounceRow <= model.size.Rows; ++state.AnnounceRow) {
    for (state.AnnounceCol = 1; state.AnnounceCol <= model.size.Cols; ++state.AnnounceCol) {
      if (model.Cell(state.AnnounceRow, state.AnnounceCol) != CellUnknown) continue;
      state.CursorRow = state.AnnounceRow;
      state.CursorCol = state.AnnounceCol;
      Announce(state.AnnounceRow, state.AnnounceCol);
      Speak(state.CursorCol);
      Speak(state.CursorRow);
      return After::NextKey;
    }
  }
  return After::WinTest;
}

void Game::GoToBookmark() {
  // A bookmark outside the field (set before a smaller game was loaded) counts as none: the
  // cursor never leaves the field.
  if (state.MarkRow == 0 || !state.model.InField(state.MarkRow, state.MarkCol)) {
    Play(ErrorSound);
    return;
  }
  state.CursorRow = state.MarkRow;
  state.CursorCol = state.MarkCol;
  state.AnnounceRow = state.CursorRow;
  state.AnnounceCol = state.CursorCol;
  Announce(state.AnnounceRow, state.AnnounceCol);
}

// Speaks three cells from left to right without moving the cursor. From column 5 it speaks 4, 5
// and 6 and leaves AnnounceCol at 7. At the border the scan takes in edge cells.
void Game::ScanRow(int rowOffset) {
  state.AnnounceRow = static_cast<std::int16_t>(state.CursorRow + rowOffset);
  for (state.AnnounceCol = static_cast<std::int16_t>(state.CursorCol - 1);
       state.AnnounceCol <= state.CursorCol + 1; ++state.AnnounceCol) {
    Announce(state.AnnounceRow, state.AnnounceCol);
    speaker_.WaitSeconds(0.2f);
  }
}

void Game::LookAtNeighbour(std::int16_t key) {
  // Laid out as the numeric keypad, rows growing downwards: 8 above, 2 below, 5 the cell itself.
  const int d = key >= vk::Numpad0 ? key - vk::Numpad0 : key - vk::Digit0;
  state.AnnounceRow = state.CursorRow;
  state.AnnounceCol = state.CursorCol;
  // Columns and rows are shifted separately, so a corner key takes one step of each: 7 is one row
  // up and one column left.
  if (d == 1 || d == 4 || d == 7) --state.AnnounceCol;
  if (d == 3 || d == 6 || d == 9) ++state.AnnounceCol;
  if (d == 1 || d == 2 || d == 3) ++state.AnnounceRow;
  if (d == 7 || d == 8 || d == 9) --state.AnnounceRow;
  Announce(state.AnnounceRow, state.AnnounceCol);
}

void Game::ReportCursorCell() {
  state.AnnounceRow = state.CursorRow;
  state.AnnounceCol = state.CursorCol;
  if (!state.WordMode) {
    // The word first, then the short sound; a number is said only once.
    state.WordMode = true;
    const std::int16_t code = state.model.Cell(state.CursorRow, state.CursorCol);
    if (code < 1 || code > 8) Announce(state.CursorRow, state.CursorCol);
    // Word style is only borrowed for the first announcement. It must be off again before the next
    // one, or the short sound would not follow and the player's style would stay changed.
    state.WordMode = false;
  }
  Announce(state.CursorRow, state.CursorCol);
  speaker_.WaitSeconds(0.25f);
  Speak(state.CursorCol);
  Speak(state.CursorRow);
}

void Game::CountNeighbours() {
  int flagged = 0;
  int possible = 0;
  int unknown = 0;
  for (int r = state.CursorRow - 1; r <= state.CursorRow + 1; ++r) {
    for (int c = state.CursorCol - 1; c <= state.CursorCol + 1; ++c) {
      // Leaves out the cursor cell and everything beyond the field, so a corner cell has three
      // neighbours to count.
      if ((r == state.CursorRow && c == state.CursorCol) || !state.model.InField(r, c)) continue;
      const std::int16_t code = state.model.Cell(r, c);
      flagged += code == CellFlagged;
      possible += code == CellPossible;
      unknown += code == CellUnknown;
    }
  }
  auto report = [&](int count, std::string_view word, std::string_view sound) {
    // Kinds that do not occur are passed over in silence: two flagged and three unknown neighbours
    // give two reports, and with none of the three kinds nothing is heard.
    if (count == 0) return;
    PlayAndWait(state.WordMode ? word : sound);
    PlayAndWait(NumberSound(count));
  };
  report(flagged, WordFlaggedSound, FlaggedSound);
  report(possible, WordPossibleSound, PossibilitySound);
  report(unknown, WordUnknownCountSound, UnknownSound);
}

}  // namespace tripfield
