#include <cstdio>

#include "game/game.h"

namespace tripfield {

void Game::UseSettings(const LoadedSettings& loaded, SpeechSource speech) {
  if (!loaded.complaint.empty()) {
    std::fprintf(stderr, "tripfield: %s; playing with the usual settings\n",
                 loaded.complaint.c_str());
  }
  const PlayerSettings& kept = loaded.values;
  state.WordMode = kept.WordMode;
  state.MusicOff = !kept.Music;
  state.SpatialSound = kept.SpatialSound;
  state.Rate = kept.Rate;
  if (state.Rate != SpeechRate::Normal) speaker_.SetRate(state.Rate);
  state.MusicStep = static_cast<std::int16_t>(kept.MusicStep);
  state.SoundStep = static_cast<std::int16_t>(kept.SoundStep);
  state.NoGuessBoards = kept.NoGuessBoards;
  state.Clearing = kept.Clearing;
  speaker_.Volume = static_cast<std::int16_t>(state.SoundStep * VolumeStep);
  // A damaged file is rewritten only once a setting differs from the defaults it gave.
  keeper_ = {.path = loaded.path,
             .keeping = loaded.found,
             .complained = false,
             .lastText = loaded.found ? FormatSettings(kept) : "",
             .startRate = kept.Rate,
             .speech = speech};
}

PlayerSettings Game::CurrentSettings() const {
  return {.WordMode = state.WordMode,
          .Music = !state.MusicOff,
          .SpatialSound = state.SpatialSound,
          .Rate = state.Rate,
          .MusicStep = state.MusicStep,
          .SoundStep = state.SoundStep,
          .NoGuessBoards = state.NoGuessBoards,
          .Clearing = state.Clearing,
          .Speech = keeper_.speech};
}

void Game::KeepSettings() {
  if (keeper_.path.empty()) return;
  // The speed keys are new keys too; they count once they have changed the speed.
  if (state.Rate != keeper_.startRate) keeper_.keeping = true;
  if (!keeper_.keeping) return;
  std::string text = FormatSettings(CurrentSettings());
  if (text == keeper_.lastText) return;
  if (const Result<void> written = WriteSettings(keeper_.path, text); !written) {
    // The game goes on with the setting; the player hears nothing, and is told once.
    if (!keeper_.complained) {
      std::fprintf(stderr, "tripfield: the settings are not kept: %s\n", written.reason().c_str());
    }
    keeper_.complained = true;
    return;
  }
  keeper_.lastText = std::move(text);
}

}  // namespace tripfield
