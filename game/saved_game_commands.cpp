#include "game/failure.h"
#include "game/game.h"
#include "game/game_folders.h"
#include "game/saved_game.h"
#include "platform/app_path.h"
#include "platform/file_replace.h"
#include "speech/sound_files.h"

namespace tripfield {

namespace {

// The running game's fields under the names the saved game gives them.
struct RunningGameFields {
  std::int16_t& Rows;
  std::int16_t& Cols;
  std::int16_t& CursorRow;
  std::int16_t& CursorCol;
  std::int16_t& FlagsLeft;
  std::int16_t& AnnounceRow;
  std::int16_t& AnnounceCol;
  float& StartTime;
  CellGrid& Board;
  CellGrid& MineMap;
};

RunningGameFields FieldsOf(GameState& state) {
  return {.Rows = state.model.size.Rows,
          .Cols = state.model.size.Cols,
          .CursorRow = state.CursorRow,
          .CursorCol = state.CursorCol,
          .FlagsLeft = state.model.size.FlagsLeft,
          .AnnounceRow = state.AnnounceRow,
          .AnnounceCol = state.AnnounceCol,
          .StartTime = state.StartTime,
          .Board = state.model.Board,
          .MineMap = state.model.MineMap};
}

template <typename To, typename From>
void CopySavedFields(To&& to, const From& from) {
  ForEachSavedGameField([](auto& field, const auto& value, auto...) { field = value; }, to, from);
}

}  // namespace

SaveFolders Game::SavePlaces() {
  const bool besideProgram = globals_.AppPath == NormalizeAppPath(platform_.ExecutableFolder());
  const std::string programFolder = besideProgram ? globals_.AppPath : "";
  return ChooseSaveFolders(programFolder, besideProgram && CanWriteInFolder(programFolder),
                           platform_.UserDataFolder());
}

void Game::SaveGame() {
  SavedGame saved;
  CopySavedFields(saved, FieldsOf(state));
  // The new file is written beside the old one and moved over it only when complete, so a full
  // disk or a read-only file leaves the last good save whole. A save that worked says nothing;
  // one that failed must be heard, or the player would trust a save that is not there.
  const std::string folder = SavePlaces().write;
  if (folder.empty() || !MakeFolders(folder) ||
      !ReplaceFileContents(folder + SavedGameFileName, FormatSavedGame(saved))) {
    globals_.ErrorFlag = true;
    Play(ErrorSound);
  }
}

Game::After Game::LoadGame() {
  const SaveFolders places = SavePlaces();
  Result<std::string> text = Failure{"no folder to load a saved game from"};
  for (const std::string& folder : {places.write, places.readAlso}) {
    if (!text && !folder.empty())
      text = ReadWholeFile(folder + SavedGameFileName, SavedGameMaxBytes);
  }
  // The player asked for a game: when none comes, the error sound says so, or a load that
  // failed would sound like one that worked. A damaged file is refused as a whole, and the
  // game in progress stays exactly as it was.
  if (!text) {
    Play(ErrorSound);
    return After::NextKey;
  }
  const Result<SavedGame> saved = ParseSavedGame(*text);
  if (!saved) {
    globals_.ErrorFlag = true;
    Play(ErrorSound);
    return After::NextKey;
  }
  // Beyond the loaded field the parsed grids hold edge cells and no mines, so the counts at
  // the border and the row scans stay right after loading a game of another size.
  CopySavedFields(FieldsOf(state), *saved);
  // The file holds no mine count: the running game's would make F1 lie about the loaded one.
  std::int16_t mines = 0;
  for (const auto& row : state.model.MineMap)
    for (std::int16_t mine : row)
      mines = static_cast<std::int16_t>(mines + mine);
  state.model.size.Mines = mines;
  // The first-reveal protection may move a mine anywhere; on a board with revealed cells that
  // would make their counts lie, so it is kept only while nothing is revealed.
  if (HasRevealedCell(state.model)) state.FirstReveal = false;
  // A loaded game is played as saved, also with boards without guessing on.
  state.FairBoardPending = false;
  state.LoadedFromSave = true;
  return After::WinTest;
}

}  // namespace tripfield
