/*
 * Drives the game from stage to stage and runs play itself, from a new board to the review after a
 * win or a loss. Run does one stage and answers the next, until Program::Main sees Exit. PlayLoop
 * takes the key that the window's event left in globals_ and offers it to Move, then
 * PlayerControl, then ReviewKey or Command, depending on state.GameOver. The win and loss
 * sequences set that flag, which turns the same loop into the review.
 */
#include <algorithm>

#include "game/failure.h"
#include "game/fair_board.h"
#include "game/game.h"
#include "game/play_keys.h"
#include "platform/key_codes.h"
#include "speech/sound_files.h"

namespace tripfield {

Game::Stage Game::Run(Stage stage) {
  switch (stage) {
    case Stage::Intro:
      return Intro();
    case Stage::MainMenu:
      return MainMenu();
    case Stage::NewGame:
      return NewGame();
    case Stage::PlayLoop:
      return PlayLoop();
    case Stage::Exit:
      return Stage::Exit;
  }
  return Stage::MainMenu;
}

void Game::Announce(std::int16_t row, std::int16_t col) {
  Attempt(globals_,
          [&] { speaker_.AnnounceCell(state.model.Board, state.WordMode, row, col, Cues()); });
}

void Game::SpeakTime(float seconds) {
  Attempt(globals_, [&] { speaker_.SpeakTime(seconds); });
}

float Game::ElapsedSince(float start) {
  // The clock starts again at midnight. A difference of more than half a day backwards is a
  // game that ran across it; a smaller one is the status report's own shift, passed on.
  float elapsed = platform_.Timer() - start;
  // With a start at 86390 and a clock now at 5, the difference is -86385, and adding a day's 86400
  // seconds gives 15.
  if (elapsed < -43200.0f) elapsed += 86400.0f;
  return elapsed;
}

Game::Stage Game::NewGame() {
  state.GameOver = false;
  state.PlayedWithHints = false;
  state.LoadedFromSave = false;
  state.StartTime = platform_.Timer();
  NewBoard(state.model, [this] { return Rnd(); });
  state.FirstReveal = true;
  state.FairBoardPending = state.NoGuessBoards;
  state.CursorRow = 1;
  state.CursorCol = 1;
  state.AnnounceRow = 1;
  state.AnnounceCol = 1;
  PlayAndWait(BeginSound);
  Announce(state.AnnounceRow, state.AnnounceCol);
  // Keys pressed during the greeting are not acted on.
  globals_.LastKeyCode = 0;
  globals_.LastShift = 0;
  return Stage::PlayLoop;
}

Game::Stage Game::PlayLoop() {
  for (;;) {
    // The keeping style: a key pressed while the last command spoke is taken now.
    platform_.PumpEvents();
    while (globals_.LastKeyCode == 0) {
      platform_.WaitForInput();
      platform_.PumpEvents();
    }
    const std::int16_t key = globals_.LastKeyCode;
    // Emptied before the command runs, so a key that arrives meanwhile stays for the next turn;
    // emptying it afterwards would lose that key. There is one slot, so a later key replaces an
    // earlier one.
    globals_.LastKeyCode = 0;

    if (Move(key)) continue;
    if (const auto word = PlayerControl(key, globals_.LastShift)) {
      PlayAndWait(*word);
      KeepSettings();
      continue;
    }
    if (state.GameOver) {
      if (key == vk::Escape || key == vk::Enter) return Stage::MainMenu;
      if (!ReviewKey(key)) Play(ErrorSound);
      continue;
    }
    switch (Command(key)) {
      case After::MainMenu:
        return Stage::MainMenu;
      case After::NextKey:
        continue;
      case After::WinTest:
        break;
    }
    if (IsWon(state.model)) WinSequence();
  }
}

bool Game::ReviewKey(std::int16_t key) {
  switch (CommandOf(PlayKeys, key)) {
    case PlayCommand::SpeechSlower:
      SpeakSpeed(-1);
      return true;
    case PlayCommand::SpeechFaster:
      SpeakSpeed(+1);
      return true;
    case PlayCommand::Help:
      speaker_.SayHelp(ReviewHelpSounds);
      return true;
    default:
      return false;
  }
}

Game::After Game::Reveal() {
  BoardModel& model = state.model;
  const std::int16_t row = state.CursorRow;
  const std::int16_t col = state.CursorCol;
  // The layout is settled before the cell's code and mine are read below, so the reveal is judged
  // on the final board.
  if (state.FirstReveal) {
    state.FirstReveal = false;
    if (state.FairBoardPending) {
      LayFairBoard(model, row, col, [this] { return Rnd(); });
    } else {
      MoveMineAwayFromFirstReveal(model, row, col, [this] { return Rnd(); });
    }
  }
  state.FairBoardPending = false;
  const std::int16_t code = model.Cell(row, col);
  if (code == CellUnknown) {
    if (model.Mine(row, col)) {
      LossSequence();
      // NextKey skips the win test in PlayLoop, so a board whose mines have just been shown is not
      // tested for a win.
      return After::NextKey;
    }
    const std::int16_t cleared = RevealFrom(model, row, col);
    state.AnnounceRow = row;
    state.AnnounceCol = col;
    // One tick per cleared cell, then the count; no key is read meanwhile. Quick clearing, the
    // player's choice, ticks four times as fast or only once.
    const float interval = state.Clearing == QuickClearing::Quarter ? 0.0625f : 0.25f;
    // For 12 cleared cells this is 12 ticks over 3 seconds, or over 0.75 seconds at the quarter
    // interval; CountOnly gives one tick after 0.25 seconds.
    const int ticks =
        state.Clearing == QuickClearing::CountOnly ? std::min<int>(cleared, 1) : cleared;
    for (int i = 0; i < ticks; ++i) {
      speaker_.WaitSeconds(interval);
      Play(ClearedTickSound);
    }
    if (cleared > 1) {
      speaker_.WaitSeconds(0.2f);
      Speak(cleared);
      PlayAndWait(CellsClearedSound);
    }
    Announce(row, col);
  } else if (code >= 1 && code <= 8) {
    if (!FlagAroundNumber(model, row, col)) Play(ErrorSound);
  } else {
    Play(ErrorSound);
  }
  return After::WinTest;
}

void Game::WinSequence() {
  PlayAndWait(CongratsSound);
  PlayAndWait(TimeToCompleteSound);
  const float elapsed = ElapsedSince(state.StartTime);
  SpeakTime(elapsed);
  speaker_.WaitSeconds(0.5f);
  PlayAndWait(ReviewSound);
  state.GameOver = true;
  // KeepFinishedGame opens the book and adds the game, so it must come before Save, which writes
  // only when the file is kept. It gets the same elapsed value that was spoken.
  if (KeepFinishedGame(true, elapsed)) PlayAndWait(NewBestTimeSound);
  records_.Save();
}

void Game::LossSequence() {
  PlayAndWait(ExplosionSound);
  speaker_.WaitSeconds(0.5f);
  PlayAndWait(SorrySound);
  PlayAndWait(ReviewSound);
  ShowMinesAfterLoss(state.model, state.CursorRow, state.CursorCol);
  state.AnnounceRow = state.CursorRow;
  state.AnnounceCol = state.CursorCol;
  state.GameOver = true;
  // The 0 is not used: AddFinishedGame returns on a loss before it reads the seconds.
  KeepFinishedGame(false, 0);
  records_.Save();
}

}  // namespace tripfield
