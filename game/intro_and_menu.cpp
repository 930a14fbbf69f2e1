/*
 * Plays the title over the music, then runs a spoken menu whose chosen item decides what follows.
 * Each stage method returns the stage to run next, and the menu loop offers a key first to
 * PlayerControl, then to the list keys, and last to MenuKey. SpeechSlot holds the menu's latest
 * speech, so that the next key can cut it off before something else is said.
 */
#include <algorithm>
#include <string>

#include "game/failure.h"
#include "game/game.h"
#include "game/menu_keys.h"
#include "sound/device/ds_flags.h"
#include "speech/list_keys.h"
#include "speech/sound_files.h"

namespace tripfield {

namespace {

constexpr std::int16_t MenuItems = 5;

}  // namespace

Game::Stage Game::Intro() {
  if (!state.MusicOff) {
    state.MusicSlot =
        form1_.PlaySound(std::string(SongSound), MusicLevel(TitleMusicVolume), -1, 0, 0, FlagLoop);
  }
  speaker_.WaitSeconds(2.0f);
  state.SpeechSlot = Play(TitleSound);
  // Any key skips the title; the key itself is left for the menu's wait to throw away.
  for (;;) {
    platform_.PumpEvents();
    if (globals_.LastKeyCode != 0) {
      form1_.DeleteSound(state.SpeechSlot);
      break;
    }
    if (!form1_.IsPlaying(state.SpeechSlot)) break;
    platform_.WaitForEvent(0.005);
  }
  // The music sinks under the speech to come; its first step repeats the starting level.
  for (int v = TitleMusicVolume; v >= FadedMusicVolume; v -= 50) {
    // From -1000 to -1800 in steps of 50 makes 17 passes, about 1.7 seconds, spent even when the
    // music is off.
    speaker_.WaitSeconds(0.1f);
    Attempt(globals_,
            [&] { form1_.SetVolume(state.MusicSlot, MusicLevel(static_cast<std::int16_t>(v))); });
  }
  return Stage::MainMenu;
}

Game::Stage Game::MainMenu() {
  state.MarkRow = 0;
  state.MarkCol = 0;
  state.MenuItem = 1;
  state.SpeechSlot = Play(MenuItemSounds[0]);
  for (;;) {
    speaker_.WaitForKeyDiscarding();
    if (const auto word = PlayerControl(globals_.LastKeyCode, globals_.LastShift)) {
      form1_.DeleteSound(state.SpeechSlot);
      state.SpeechSlot = Play(*word);
      KeepSettings();
      // Skips the replay below, which would cut off the word just started.
      continue;
    }
    switch (CommandOf(ListKeys, globals_.LastKeyCode)) {
      case ListKey::Next:
        // The ends hold instead of wrapping: Next on item 5 stays there and says it again.
        state.MenuItem = std::min<std::int16_t>(state.MenuItem + 1, MenuItems);
        break;
      case ListKey::Previous:
        state.MenuItem = std::max<std::int16_t>(state.MenuItem - 1, 1);
        break;
      case ListKey::Choose:
        form1_.DeleteSound(state.SpeechSlot);
        if (state.MenuItem <= 3) {
          const BoardChoice& board = MenuBoards[static_cast<std::size_t>(state.MenuItem - 1)];
          state.model.size.Rows = board.Rows;
          state.model.size.Cols = board.Cols;
          state.model.size.Mines = board.Mines;
          return Stage::NewGame;
        }
        if (state.MenuItem == 4) {
          speaker_.SoundLegend();
          // Enters the menu afresh, so the choice goes back to item 1.
          return Stage::MainMenu;
        }
        return Stage::Exit;
      case ListKey::None:
        form1_.DeleteSound(state.SpeechSlot);
        // True means SpeechSlot already holds the new speed's word, which the replay below would
        // delete.
        if (MenuKey(globals_.LastKeyCode)) continue;
        break;
    }
    form1_.DeleteSound(state.SpeechSlot);
    state.SpeechSlot = Play(MenuItemSounds[static_cast<std::size_t>(state.MenuItem - 1)]);
  }
}

bool Game::MenuKey(std::int16_t key) {
  const MenuCommand command = CommandOf(MenuKeys, key);
  switch (command) {
    case MenuCommand::SpeechSlower:
    case MenuCommand::SpeechFaster:
      if (!StepSpeechRate(command == MenuCommand::SpeechFaster ? 1 : -1)) return false;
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
      // Items count from 1 and boards from 0: item 2 asks for board 1, while items 4 and 5 give 3
      // and 4, past the last board.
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

void Game::SwitchNoGuessBoards() {
  // Flipped first, so that the spoken word and the settings kept afterwards both carry the new
  // value.
  state.NoGuessBoards = !state.NoGuessBoards;
  PlayAndWait(state.NoGuessBoards ? NoGuessOnSound : NoGuessOffSound);
  KeepSettings();
}

void Game::Exit() {
  // The goodbye is waited for before the window goes.
  PlayAndWait(ByeSound);
  platform_.UnloadWindow();
}

}  // namespace tripfield
