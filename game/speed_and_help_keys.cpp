/*
 * Answers the keys for speech speed, help, records and board choice in the menu, and those for
 * speed and help in review. Both handlers change speed through StepSpeechRate, which updates the
 * rate, the speaker and the kept settings together, or plays the error sound and changes nothing
 * at either end of the range.
 */
#include "game/game.h"
#include "game/menu_keys.h"
#include "game/play_keys.h"
#include "speech/sound_files.h"

namespace tripfield {

namespace {

// The rate's value is the index, so SpeedSounds must follow the order of SpeechRate.
std::string_view SpeedSound(SpeechRate rate) {
  return SpeedSounds[static_cast<std::size_t>(rate)];
}

}  // namespace

bool Game::StepSpeechRate(int step) {
  const int next = static_cast<int>(state.Rate) + step;
  if (next < 0 || next >= static_cast<int>(SpeechRates.size())) {
    Play(ErrorSound);
    return false;
  }
  state.Rate = SpeechRates[static_cast<std::size_t>(next)];
  speaker_.SetRate(state.Rate);
  KeepSettings();
  return true;
}

void Game::SpeakSpeed(int step) {
  if (StepSpeechRate(step)) PlayAndWait(SpeedSound(state.Rate));
}

// True only when the speed changed; a key without a menu command gets the error sound.
bool Game::MenuKey(std::int16_t key) {
  switch (MenuCommandOf(key)) {
    case MenuCommand::SpeechSlower:
    case MenuCommand::SpeechFaster:
      if (!StepSpeechRate(MenuCommandOf(key) == MenuCommand::SpeechFaster ? 1 : -1)) return false;
      state.SpeechSlot = Play(SpeedSound(state.Rate));
      return true;
    case MenuCommand::Help:
      speaker_.SayHelp(MenuHelpSounds);
      return false;
    case MenuCommand::SwitchNoGuessBoards:
      SwitchNoGuessBoards();
      return false;
    case MenuCommand::SpeakRecords: {
      // A board's item gives that board; the legend and exit give all three.
      const auto item = static_cast<std::size_t>(state.MenuItem - 1);
      // MenuItem 1 is board 0; a MenuItem of 0 wraps to a huge index and takes the other branch.
      if (item < MenuBoards.size()) {
        SpeakRecords(item, item);
      } else {
        SpeakRecords(0, MenuBoards.size() - 1);
      }
      return false;
    }
    case MenuCommand::None:
      break;
  }
  Play(ErrorSound);
  return false;
}

// A speed key answers true even when the rate could not move.
bool Game::ReviewKey(std::int16_t key) {
  switch (PlayCommandOf(key)) {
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

}  // namespace tripfield
