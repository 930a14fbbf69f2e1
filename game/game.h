#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/board.h"
#include "game/game_folders.h"
#include "game/records_book.h"
#include "game/settings_file.h"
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
  bool NoGuessBoards = false;     // mines laid so that logic alone clears the board
  bool FairBoardPending = false;  // this new game's mines are laid again at its first Enter
  bool PlayedWithHints = false;   // this game asked for a hint; its time is kept apart
  std::int16_t MusicStep = 0;     // volumes in 3 dB steps from the game's own (settings_text.h)
  std::int16_t SoundStep = 0;     // speech and effects together
  QuickClearing Clearing = QuickClearing::Off;
  bool MusicOff =
      false;  // F4 turned the music off, in this run or one before: the intro plays none
  bool LoadedFromSave = false;  // this game came from a saved game; its time is kept apart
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

  // Before the first stage: the settings found at start, and the voice this run speaks with.
  // A complaint about the file is said on stderr.
  void UseSettings(const LoadedSettings& loaded, SpeechSource speech);
  // After each change of a setting: writes the settings file once it was there at start or the
  // player has used one of the keys that only this game has (speed, volumes, quick clearing).
  void KeepSettings();

  GameState state;

 private:
  enum class After { WinTest, NextKey, MainMenu };
  // What the settings file would hold now.
  PlayerSettings CurrentSettings() const;

  // The music's own levels: under the title, and faded under the menu and the game.
  static constexpr std::int16_t TitleMusicVolume = -1000;
  static constexpr std::int16_t FadedMusicVolume = -1800;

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
  void Hint();
  void SwitchNoGuessBoards();
  void SaveGame();
  After LoadGame();
  SaveFolders SavePlaces();
  // The records of the menu's boards first..last, spoken; the file is made on the first ask.
  void SpeakRecords(std::size_t first, std::size_t last);
  void SpeakBoardRecords(std::size_t board);
  // Counts the game that just ended; true when it set a new best time the player has a file
  // for.
  bool KeepFinishedGame(bool won, float seconds);

  // The speech speed one step slower (-1) or faster (+1); at either end the error sound, and
  // false. SpeakSpeed also says the new step, in it.
  bool StepSpeechRate(int step);
  void SpeakSpeed(int step);
  // The menu's own keys: true when the new speed was said in place of the menu item, false when
  // the item is to be said again (after the help, or the error sound for any other key).
  bool MenuKey(std::int16_t key);
  // The speed and help keys of the review; false for any other key.
  bool ReviewKey(std::int16_t key);
  // The volume and quick clearing keys, in the menu, in play and in review: answers the word
  // that says the change, or nothing for any other key.
  std::optional<std::string_view> PlayerControl(std::int16_t key, std::int16_t shift);
  std::optional<std::string_view> StepMusic(int by);
  std::optional<std::string_view> StepSound(int by);
  std::optional<std::string_view> CycleClearing();
  // A music level of the game's own with the player's step applied.
  std::int16_t MusicLevel(std::int16_t usual) const;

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

  // Where the settings go and what was last written there.
  struct Keeper {
    std::string path;      // empty: not kept this run
    bool keeping = false;  // the file was there at start, or a new key has been used
    bool complained = false;
    std::string lastText;  // the settings the file holds now, as FormatSettings writes them
    SpeechRate startRate = SpeechRate::Normal;
    SpeechSource speech = SpeechSource::Recordings;
  } keeper_;
  RecordsBook records_;
};

}  // namespace tripfield
