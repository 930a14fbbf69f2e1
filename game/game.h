#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/board.h"
#include "game/game_folders.h"
#include "game/records_book.h"
#include "platform/globals.h"
#include "platform/platform.h"
#include "sound/engine/form1.h"
#include "speech/speaker.h"
#include "speech/speech_rate.h"

namespace tripfield {

// Where the player is and what the game remembers between keys.
struct GameState {
  BoardModel model;
  std::int16_t CursorRow = 0;
  std::int16_t CursorCol = 0;
  std::int16_t AnnounceRow = 0;  // the cell last handed to AnnounceCell
  std::int16_t AnnounceCol = 0;
  std::int16_t MarkRow = 0;  // the bookmark; 0 when none is set
  std::int16_t MarkCol = 0;
  bool FirstReveal = false;
  bool GameOver = false;      // in review after a win or a loss
  float StartTime = 0;        // seconds clock at the start, moved on by each status report
  bool WordMode = false;      // spoken words instead of short sounds
  bool SpatialSound = false;  // cell sounds placed by column and pitched by row; for the run
  std::int16_t MusicSlot = 0;
  std::int16_t SpeechSlot = 0;
  std::int16_t MenuItem = 0;
  // The player's additions; each stays at its value here until the player turns it on.
  SpeechRate Rate = SpeechRate::Normal;
  bool NoGuessBoards = false;    // mines laid so that logic alone clears the board
  bool PlayedWithHints = false;  // this game asked for a hint; its time is kept apart
  bool LoadedFromSave = false;   // this game came from a saved game; its time is kept apart
};

// The stages of play after start-up: intro, main menu, new game, the play loop with its review,
// and the exit.
class Game {
 public:
  enum class Stage { Intro, MainMenu, NewGame, PlayLoop, Exit };

  Game(Platform& platform, Form1& form1, Speaker& speaker, Globals& globals)
      : platform_(platform), form1_(form1), speaker_(speaker), globals_(globals) {}

  // Runs one stage and answers the next.
  Stage Run(Stage stage);
  // Says goodbye and unloads the window.
  void Exit();

  GameState state;

 private:
  enum class After { WinTest, NextKey, MainMenu };

  Stage Intro();
  Stage MainMenu();
  Stage NewGame();
  Stage PlayLoop();

  // Movement keys; false for any other key.
  bool Move(std::int16_t key);
  After Command(std::int16_t key);
  After Reveal();
  void WinSequence();
  void LossSequence();

  // The commands of the play loop.
  void CycleMark();
  void SwitchStyle();
  void SwitchMusic();
  void SwitchSpatialSound();
  void StatusReport();
  bool QuitQuestion();
  After GoToFirstUnknown();
  void GoToBookmark();
  void ScanRow(int rowOffset);
  void LookAtNeighbour(std::int16_t key);
  void ReportCursorCell();
  void CountNeighbours();
  void SaveGame();
  After LoadGame();
  SaveFolders SavePlaces();
  // The records of the menu's boards first..last, spoken; the file is made on the first ask.
  void SpeakRecords(std::size_t first, std::size_t last);
  void SpeakBoardRecords(std::size_t board);
  // Counts the game that just ended; true when it set a new best time the player has a file
  // for.
  bool KeepFinishedGame(bool won, float seconds);

  // How the cells of this field are heard.
  SpatialCues Cues() const {
    return {state.SpatialSound, state.model.size.Rows, state.model.size.Cols};
  }
  // The game's statements that can fail: a failure sets ErrorFlag and the game goes on.
  void Announce(std::int16_t row, std::int16_t col);
  void SpeakTime(float seconds);

  float ElapsedSince(float start);
  void Speak(std::int32_t n) { speaker_.SpeakNumber(n); }
  std::int16_t Play(std::string_view file) { return speaker_.Play(file); }
  void PlayAndWait(std::string_view file) { speaker_.PlayAndWait(file); }
  float Rnd() { return platform_.Rnd(); }

  Platform& platform_;
  Form1& form1_;
  Speaker& speaker_;
  Globals& globals_;
  RecordsBook records_;
};

}  // namespace tripfield
