/*
 * Turns what can be proved about the board into speech. ChooseHint picks the cell and its reason,
 * and the method plays them one sound at a time, each waited for, so the order of calls is the
 * order of the words.
 */
#include "game/game.h"
#include "game/hint.h"
#include "speech/sound_files.h"

namespace tripfield {

// Moves nothing and marks nothing: the hint only speaks, and Alt cuts it short like every
// spoken report.
void Game::Hint() {
  // Set before the answer is known, so even a hint that proves nothing marks the game.
  state.PlayedWithHints = true;
  const HintAnswer answer = ChooseHint(state.model, {state.CursorRow, state.CursorCol});
  auto sayCell = [&](CellAt cell) {
    PlayAndWait(ColumnSound);
    Speak(cell.Col);
    PlayAndWait(RowSound);
    Speak(cell.Row);
  };
  switch (answer.kind) {
    case HintAnswer::Kind::Safe:
    case HintAnswer::Kind::Mine: {
      PlayAndWait(answer.kind == HintAnswer::Kind::Safe ? HintSafeSound : HintMineSound);
      sayCell(answer.cell);
      if (answer.clues.empty() && !answer.byMineCount) return;
      PlayAndWait(BecauseOfSound);
      for (std::size_t i = 0; i < answer.clues.size(); ++i) {
        if (i > 0) PlayAndWait(AndSound);
        sayCell(answer.clues[i]);
      }
      if (!answer.byMineCount) return;
      // When the mine count is the whole reason no clue was named, so the joining word is left
      // out.
      if (!answer.clues.empty()) PlayAndWait(AndSound);
      PlayAndWait(MineCountSound);
      return;
    }
    case HintAnswer::Kind::Guess:
      PlayAndWait(NoProofSound);
      PlayAndWait(BestGuessSound);
      sayCell(answer.cell);
      Speak(answer.percent);
      PlayAndWait(PercentSound);
      return;
    case HintAnswer::Kind::Nothing:
      PlayAndWait(NoProofSound);
      return;
  }
}

}  // namespace tripfield
