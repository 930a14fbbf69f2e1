#include "game/game.h"
#include "game/play_keys.h"
#include "platform/key_codes.h"

namespace tripfield {

bool Game::Move(std::int16_t key) {
  const std::int16_t rows = state.model.size.Rows;
  const std::int16_t cols = state.model.size.Cols;
  // An arrow or letter steps one cell; with Ctrl alone it jumps to that edge, which never bumps.
  auto step = [&](std::int16_t& coordinate, int delta, std::int16_t limit) {
    coordinate = static_cast<std::int16_t>(coordinate + delta);
    if (globals_.LastShift == CtrlBit) coordinate = delta > 0 ? limit : std::int16_t{1};
    if (coordinate < 1 || coordinate > limit) {
      // Heard at the edge cell the cursor could not enter, where it stands for this moment.
      speaker_.PlayEdgeSound(Cues(), state.CursorRow, state.CursorCol);
      coordinate = coordinate < 1 ? std::int16_t{1} : limit;
    }
    state.AnnounceRow = state.CursorRow;
    state.AnnounceCol = state.CursorCol;
    Announce(state.AnnounceRow, state.AnnounceCol);
  };
  switch (CommandOf(PlayKeys, key)) {
    case PlayCommand::StepDown:
      step(state.CursorRow, +1, rows);
      return true;
    case PlayCommand::StepUp:
      step(state.CursorRow, -1, rows);
      return true;
    case PlayCommand::StepRight:
      step(state.CursorCol, +1, cols);
      return true;
    case PlayCommand::StepLeft:
      step(state.CursorCol, -1, cols);
      return true;
    case PlayCommand::FirstColumn:
      state.CursorCol = 1;
      state.AnnounceCol = 1;
      break;
    case PlayCommand::LastColumn:
      state.CursorCol = cols;
      state.AnnounceCol = cols;
      break;
    case PlayCommand::LastRow:
      state.CursorRow = rows;
      state.AnnounceRow = rows;
      break;
    case PlayCommand::FirstRow:
      state.CursorRow = 1;
      state.AnnounceRow = 1;
      break;
    default:
      return false;
  }
  // Home, End, Page Up and Page Down keep the other coordinate of the announce pair.
  Announce(state.AnnounceRow, state.AnnounceCol);
  return true;
}

}  // namespace tripfield
