/*
 * Acts on the keys for the player's own settings: the music and sound volumes and quick clearing.
 * PlayerControl picks the step; the step changes state, applies a volume at once, and answers the
 * sound that says the new setting. PlayLoop plays that word and then calls KeepSettings, so no
 * file is written here.
 */
#include <algorithm>

#include "game/failure.h"
#include "game/game.h"
#include "game/player_keys.h"
#include "sound/device/audio_device.h"
#include "speech/sound_files.h"

namespace tripfield {

std::optional<std::string_view> Game::PlayerControl(std::int16_t key, std::int16_t shift) {
  std::optional<std::string_view> word;
  switch (CommandOf(PlayerKeys, key, shift)) {
    case PlayerCommand::MusicQuieter:
      word = StepMusic(-1);
      break;
    case PlayerCommand::MusicLouder:
      word = StepMusic(+1);
      break;
    case PlayerCommand::SoundQuieter:
      word = StepSound(-1);
      break;
    case PlayerCommand::SoundLouder:
      word = StepSound(+1);
      break;
    case PlayerCommand::Clearing:
      word = CycleClearing();
      break;
    case PlayerCommand::None:
      // An empty answer lets PlayLoop try the key elsewhere; returning here also leaves keeping as
      // it was.
      return std::nullopt;
  }
  // The first of these keys starts the settings file.
  keeper_.keeping = true;
  return word;
}

std::int16_t Game::MusicLevel(std::int16_t usual) const {
  // A step below MusicQuietestStep is full silence. From there up, the sum is made in int and
  // clamped to the device's range before the cast, so it cannot wrap.
  if (state.MusicStep < MusicQuietestStep) return DSBVOLUME_MIN;
  return static_cast<std::int16_t>(
      std::clamp(usual + state.MusicStep * VolumeStep, DSBVOLUME_MIN, DSBVOLUME_MAX));
}

std::optional<std::string_view> Game::StepMusic(int by) {
  state.MusicStep = static_cast<std::int16_t>(
      std::clamp(state.MusicStep + by, MusicSilentStep, MusicLoudestStep));
  // The step is heard on the music itself, under the word.
  Attempt(globals_, [&] { form1_.SetVolume(state.MusicSlot, MusicLevel(FadedMusicVolume)); });
  // The ends are tested first: a press that the clamp held at an end says that end's word again,
  // not louder or quieter.
  if (state.MusicStep == MusicLoudestStep) return MusicLoudestSound;
  if (state.MusicStep == MusicSilentStep) return MusicSilentSound;
  return by > 0 ? MusicLouderSound : MusicQuieterSound;
}

std::optional<std::string_view> Game::StepSound(int by) {
  state.SoundStep = static_cast<std::int16_t>(
      std::clamp(state.SoundStep + by, SoundQuietestStep, SoundLoudestStep));
  // The word that says the step is itself at the new level.
  speaker_.Volume = static_cast<std::int16_t>(state.SoundStep * VolumeStep);
  if (state.SoundStep == SoundLoudestStep) return SoundLoudestSound;
  if (state.SoundStep == SoundQuietestStep) return SoundQuietestSound;
  return by > 0 ? SoundLouderSound : SoundQuieterSound;
}

std::optional<std::string_view> Game::CycleClearing() {
  switch (state.Clearing) {
    case QuickClearing::Off:
      state.Clearing = QuickClearing::Quarter;
      return ClearingQuarterSound;
    case QuickClearing::Quarter:
      state.Clearing = QuickClearing::CountOnly;
      return ClearingCountSound;
    case QuickClearing::CountOnly:
      break;
  }
  // CountOnly comes round to Off here.
  state.Clearing = QuickClearing::Off;
  return ClearingOffSound;
}

}  // namespace tripfield
