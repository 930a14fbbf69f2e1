#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/globals.h"
#include "platform/platform.h"
#include "sound/engine/form1.h"
#include "speech/cell_codes.h"
#include "speech/spatial_cues.h"
#include "speech/speech_rate.h"

namespace tripfield {

// The game's voice: timed waits, blocking playback that Alt cuts short, spoken numbers and
// times, the announcement of one cell, and the sound legend.
class Speaker {
 public:
  Speaker(Platform& platform, Form1& form1, Globals& globals)
      : platform_(platform), form1_(form1), globals_(globals) {}

  // Holds the game still on the seconds clock; runs no window event.
  void WaitSeconds(float seconds);
  // The edge bump, not waited for; with the cues on, heard at the edge cell (row, col) that the
  // cursor could not enter.
  void PlayEdgeSound(const SpatialCues& cues = {}, std::int16_t row = 0, std::int16_t col = 0);
  // Plays a sound to its end, or until Alt is the last key pressed.
  void PlayAndWait(std::string_view file, SoundPlace place = {});
  // Starts a sound and does not wait; answers its slot. In the middle and at its own pitch, this
  // is the standard play.
  std::int16_t Play(std::string_view file, SoundPlace place = {});

  // The discarding key wait: any key recorded before is thrown away; returns with the new key
  // in LastKeyCode.
  void WaitForKeyDiscarding();
  // One turn of a loop that waits for a key or a sound: sleeps until an event is pending or a
  // short step has passed, then pumps once.
  void PumpAfterShortWait();

  // 0..999 in the manner of spoken English; anything else is silent.
  void SpeakNumber(std::int32_t n);
  // Minutes and seconds, both always said.
  void SpeakTime(float seconds);

  // What one cell holds, spoken (WordMode) or as a short sound, placed by the cues: words and
  // numbers keep their pitch. A cell outside the grid is a run-time failure of the caller.
  void AnnounceCell(const CellGrid& Board, bool WordMode, std::int16_t row, std::int16_t col,
                    const SpatialCues& cues = {});

  // The list of cell sounds, stepped through with the arrows; Enter or Escape leaves it.
  void SoundLegend();

  // How fast the words are spoken from now on: the pack's recordings made at that rate, or the
  // rate of the voice given to SpeakRatesThrough, which then speaks the words itself.
  void SetRate(SpeechRate rate);
  void SpeakRatesThrough(std::function<void(SpeechRate)> voiceRate);
  // Says the phrases one after another, each to its end, until a key is pressed. Alt, whose
  // work that is, is then cleared; any other key is left in LastKeyCode for the caller.
  void SayHelp(std::span<const std::string_view> phrases);
  // Every sound played here is at this volume (hundredths of a decibel): the player's level for
  // speech and effects, 0 unless the player chose one.
  std::int16_t Volume = 0;

 private:
  // After a sound has started: the rest of PlayAndWait, to its end or to Alt.
  void WaitForEndOrAlt(std::int16_t slot);
  // The pieces as one phrase, waited for as one, where the device says them together; false,
  // with nothing played, where it does not.
  bool PlayPhraseAndWait(const std::vector<std::string_view>& files);

  Platform& platform_;
  Form1& form1_;
  Globals& globals_;
  // The own rate of each sound once played off its pitch. A slot, and every copy made of it,
  // keeps the last rate it was given, so such a sound is given its rate on every play.
  std::vector<std::pair<std::string, std::int32_t>> ownRates_;
  std::function<void(SpeechRate)> voiceRate_;
};

}  // namespace tripfield
