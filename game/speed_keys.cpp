/*
 * Steps the speech rate through its table, keeps the choice and plays the new rate's sound; a step
 * past either end only plays the error sound.
 */
#include "game/game.h"
#include "speech/sound_files.h"

namespace tripfield {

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

}  // namespace tripfield
