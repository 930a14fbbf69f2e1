#include "game/failure.h"
#include "game/game.h"
#include "game/saved_game.h"
#include "platform/file_replace.h"

namespace tripfield {

void Game::SaveGame() {
  SavedGame saved;
  saved.Rows = state.model.size.Rows;
  saved.Cols = state.model.size.Cols;
  saved.CursorRow = state.CursorRow;
  saved.CursorCol = state.CursorCol;
  saved.FlagsLeft = state.model.size.FlagsLeft;
  saved.AnnounceRow = state.AnnounceRow;
  saved.AnnounceCol = state.AnnounceCol;
  saved.StartTime = state.StartTime;
  saved.Board = state.model.Board;
  saved.MineMap = state.model.MineMap;
  // The new file is written beside the old one and moved over it only when complete, so a full
  // disk or a read-only folder leaves the last good save whole. Nothing is said either way.
  if (!ReplaceFileContents(globals_.AppPath + SavedGameFileName, FormatSavedGame(saved))) {
    globals_.ErrorFlag = true;
  }
}

Game::After Game::LoadGame() {
  const auto text = ReadWholeFile(globals_.AppPath + SavedGameFileName, SavedGameMaxBytes);
  if (!text) return After::NextKey;
  // A damaged file is refused as a whole: the game in progress stays exactly as it was.
  const std::optional<SavedGame> saved = ParseSavedGame(*text);
  if (!saved) {
    globals_.ErrorFlag = true;
    return After::NextKey;
  }
  state.model.size.Rows = saved->Rows;
  state.model.size.Cols = saved->Cols;
  state.CursorRow = saved->CursorRow;
  state.CursorCol = saved->CursorCol;
  state.model.size.FlagsLeft = saved->FlagsLeft;
  state.AnnounceRow = saved->AnnounceRow;
  state.AnnounceCol = saved->AnnounceCol;
  state.StartTime = saved->StartTime;
  // Beyond the loaded field the parsed grids hold edge cells and no mines, so the counts at
  // the border and the row scans stay right after loading a game of another size.
  state.model.Board = saved->Board;
  state.model.MineMap = saved->MineMap;
  // The file holds no mine count: the running game's would make F1 lie about the loaded one.
  std::int16_t mines = 0;
  for (const auto& row : state.model.MineMap)
    for (std::int16_t mine : row)
      mines = static_cast<std::int16_t>(mines + mine);
  state.model.size.Mines = mines;
  // The first-reveal protection may move a mine anywhere; on a board with revealed cells that
  // would make their counts lie, so it is kept only while nothing is revealed.
  if (HasRevealedCell(state.model)) state.FirstReveal = false;
  return After::WinTest;
}

}  // namespace tripfield
