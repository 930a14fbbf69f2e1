#include "game/game.h"
#include "platform/key_codes.h"
#include "platform/local_date.h"
#include "speech/sound_files.h"

namespace tripfield {

void Game::SpeakRecords(std::size_t first, std::size_t last) {
  records_.Open(platform_.UserDataFolder());
  if (records_.Refused()) {
    PlayAndWait(RecordsUnreadableSound);
    return;
  }
  for (std::size_t board = first; board <= last; ++board)
    SpeakBoardRecords(board);
  // Written after the words, so the answer is not held up by the disk.
  records_.Create();
}

void Game::SpeakBoardRecords(std::size_t board) {
  // Alt ends the whole report: nothing more is started once it is pressed.
  const auto cut = [this] { return globals_.LastKeyCode == vk::Alt; };
  const auto say = [&](std::string_view file) {
    if (!cut()) PlayAndWait(file);
  };
  const auto count = [&](std::int32_t n, std::string_view word) {
    if (!cut()) Speak(n);
    say(word);
  };
  const BoardRecords& records = records_.Of(board);
  say(RecordBoardSounds[board]);
  if (records.Won == 0 && records.Lost == 0 && records.HelpedWon == 0 && records.HelpedLost == 0) {
    say(NoGamesYetSound);
    return;
  }
  count(records.Won, WonSound);
  count(records.Lost, LostSound);
  if (!records.Best.empty()) {
    say(BestTimeSound);
    if (!cut()) SpeakTime(static_cast<float>(records.Best.front().Seconds));
  }
  if (records.HelpedWon == 0 && records.HelpedLost == 0) return;
  say(HelpedGamesSound);
  count(records.HelpedWon, WonSound);
  count(records.HelpedLost, LostSound);
}

bool Game::KeepFinishedGame(bool won, float seconds) {
  const auto board = RecordBoardOf(state.model.size);
  if (!board) return false;
  records_.Open(platform_.UserDataFolder());
  // Only a player who has asked for the records, now or in a run before, has a file; anyone
  // else hears the win exactly as always.
  const bool heard = records_.Kept();
  const bool best =
      AddFinishedGame(records_.Of(*board), {.Won = won,
                                            .Helped = state.PlayedWithHints || state.LoadedFromSave,
                                            .Seconds = seconds,
                                            .Date = LocalDate()});
  return best && heard;
}

}  // namespace tripfield
