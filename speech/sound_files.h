#pragma once

// Every sound file name the game can ask for, spelled as the game asks for it. The game matches
// names without regard to case, so two names that differ only in case ("wunknown.wav" and
// "wUnknown.wav") are one recording: PackSoundFiles lists each recording once.
// Header-only, so that the game and the tools share one list.

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/ascii_case.h"

namespace tripfield {

// Intro, main menu and exit.
inline constexpr std::string_view SongSound = "song.wav";  // looping background music
inline constexpr std::string_view TitleSound = "title.wav";
inline constexpr std::string_view ErrorSound = "error.wav";  // a key that does nothing here
inline constexpr std::string_view ByeSound = "WBye.wav";
// The menu names item n "menu" + n + ".wav"; index 0 is item 1.
inline constexpr std::array<std::string_view, 5> MenuItemSounds = {
    "menu1.wav", "menu2.wav", "menu3.wav", "menu4.wav", "menu5.wav"};

// Playing a game.
inline constexpr std::string_view BeginSound = "wbegin.wav";
inline constexpr std::string_view ClearedTickSound = "cleared.wav";  // one tick per cleared cell
inline constexpr std::string_view CellsClearedSound = "wcellscleared.wav";
inline constexpr std::string_view CongratsSound = "wcongratz.wav";
inline constexpr std::string_view TimeToCompleteSound = "wtimetocomplete.wav";
inline constexpr std::string_view ReviewSound = "wreview.wav";
inline constexpr std::string_view ExplosionSound = "explosion.wav";
inline constexpr std::string_view SorrySound = "wsorry.wav";
inline constexpr std::string_view FlagsPlacedSound = "wflagsplaced.wav";  // then the mine count
inline constexpr std::string_view TimeSound = "wtime.wav";
inline constexpr std::string_view AreYouSureSound = "wareyousure.wav";
inline constexpr std::string_view YesSound = "wyes.wav";
inline constexpr std::string_view NoSound = "wno.wav";
// The switch of the spatial cues.
inline constexpr std::string_view SpatialOnSound = "wspatialon.wav";
inline constexpr std::string_view SpatialOffSound = "wspatialoff.wav";
// The records of a board: "Small board:" 12 "won," 30 "lost." "Best time:" 2 minutes 5 seconds.
inline constexpr std::array<std::string_view, 3> RecordBoardSounds = {
    "wsmallboard.wav", "wmediumboard.wav", "wlargeboard.wav"};
inline constexpr std::string_view WonSound = "wwon.wav";
inline constexpr std::string_view LostSound = "wlost.wav";
inline constexpr std::string_view BestTimeSound = "wbesttime.wav";
inline constexpr std::string_view NoGamesYetSound = "wnogamesyet.wav";
inline constexpr std::string_view HelpedGamesSound = "whelped.wav";  // hints or a saved game
inline constexpr std::string_view RecordsUnreadableSound = "wrecordsunreadable.wav";
inline constexpr std::string_view NewBestTimeSound = "wnewbesttime.wav";  // after a win

// Cell states: the spoken word and the short sound of each. The edge sound is also the bump
// of the cursor against the board's edge.
inline constexpr std::string_view WordEdgeSound = "wedge.wav";
inline constexpr std::string_view EdgeSound = "edge.wav";
inline constexpr std::string_view WordClearedSound = "wcleared.wav";
inline constexpr std::string_view EmptySound = "empty.wav";
inline constexpr std::string_view WordFlaggedSound = "wflagged.wav";
inline constexpr std::string_view FlaggedSound = "flagged.wav";
inline constexpr std::string_view WordUnknownSound = "wunknown.wav";
// The neighbour count names the same recording with another case.
inline constexpr std::string_view WordUnknownCountSound = "wUnknown.wav";
inline constexpr std::string_view UnknownSound = "unknown.wav";
inline constexpr std::string_view WordPossibleSound = "wpossible.wav";
inline constexpr std::string_view PossibilitySound = "possibility.wav";
inline constexpr std::string_view WordExplodedBombSound = "wexplodedbomb.wav";
inline constexpr std::string_view BombSound = "bomb.wav";

// The sound legend's title.
inline constexpr std::string_view LegendTitleSound = "wsounds.wav";

// Numbers and times. The number v is "<v>nm.wav" for v = 1..20 and the tens 30..90.
inline constexpr std::array<std::string_view, 27> NumberSounds = {
    "1nm.wav",  "2nm.wav",  "3nm.wav",  "4nm.wav",  "5nm.wav",  "6nm.wav",  "7nm.wav",
    "8nm.wav",  "9nm.wav",  "10nm.wav", "11nm.wav", "12nm.wav", "13nm.wav", "14nm.wav",
    "15nm.wav", "16nm.wav", "17nm.wav", "18nm.wav", "19nm.wav", "20nm.wav", "30nm.wav",
    "40nm.wav", "50nm.wav", "60nm.wav", "70nm.wav", "80nm.wav", "90nm.wav"};
inline constexpr std::string_view HundredSound = "nm100.wav";
inline constexpr std::string_view AndSound = "wand.wav";
inline constexpr std::string_view ZeroSound = "wzero.wav";
inline constexpr std::string_view MinutesSound = "wminutes.wav";
inline constexpr std::string_view SecondsSound = "wseconds.wav";

// The recording of the number v: 1..20 and the tens 30..90.
constexpr std::string_view NumberSound(int v) {
  return v <= 20 ? NumberSounds[static_cast<std::size_t>(v - 1)]
                 : NumberSounds[static_cast<std::size_t>(20 + v / 10 - 3)];
}

// Two names of one recording, as the game's file lookup matches them.
constexpr bool SameSoundFileName(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(a, b);
}

namespace sound_files_detail {

inline constexpr std::array<std::string_view, 38> SingleSounds = {SongSound,
                                                                  TitleSound,
                                                                  ErrorSound,
                                                                  ByeSound,
                                                                  BeginSound,
                                                                  ClearedTickSound,
                                                                  CellsClearedSound,
                                                                  CongratsSound,
                                                                  TimeToCompleteSound,
                                                                  ReviewSound,
                                                                  ExplosionSound,
                                                                  SorrySound,
                                                                  FlagsPlacedSound,
                                                                  TimeSound,
                                                                  AreYouSureSound,
                                                                  YesSound,
                                                                  NoSound,
                                                                  SpatialOnSound,
                                                                  SpatialOffSound,
                                                                  WordEdgeSound,
                                                                  EdgeSound,
                                                                  WordClearedSound,
                                                                  EmptySound,
                                                                  WordFlaggedSound,
                                                                  FlaggedSound,
                                                                  WordUnknownSound,
                                                                  WordUnknownCountSound,
                                                                  UnknownSound,
                                                                  WordPossibleSound,
                                                                  PossibilitySound,
                                                                  WordExplodedBombSound,
                                                                  BombSound,
                                                                  LegendTitleSound,
                                                                  HundredSound,
                                                                  AndSound,
                                                                  ZeroSound,
                                                                  MinutesSound,
                                                                  SecondsSound};

inline constexpr std::array<std::string_view, 10> RecordsSounds = {RecordBoardSounds[0],
                                                                   RecordBoardSounds[1],
                                                                   RecordBoardSounds[2],
                                                                   WonSound,
                                                                   LostSound,
                                                                   BestTimeSound,
                                                                   NoGamesYetSound,
                                                                   HelpedGamesSound,
                                                                   RecordsUnreadableSound,
                                                                   NewBestTimeSound};

constexpr auto JoinAll() {
  std::array<std::string_view, SingleSounds.size() + MenuItemSounds.size() + NumberSounds.size() +
                                   RecordsSounds.size()>
      all{};
  std::size_t n = 0;
  for (std::string_view name : SingleSounds)
    all[n++] = name;
  for (std::string_view name : MenuItemSounds)
    all[n++] = name;
  for (std::string_view name : NumberSounds)
    all[n++] = name;
  for (std::string_view name : RecordsSounds)
    all[n++] = name;
  return all;
}

}  // namespace sound_files_detail

// Every name the game's code asks for, both spellings of the one recording included.
inline constexpr auto AllSoundFiles = sound_files_detail::JoinAll();

namespace sound_files_detail {

constexpr bool SeenBefore(std::size_t i) {
  for (std::size_t j = 0; j < i; ++j) {
    if (SameSoundFileName(AllSoundFiles[j], AllSoundFiles[i])) return true;
  }
  return false;
}

constexpr std::size_t CountRecordings() {
  std::size_t n = 0;
  for (std::size_t i = 0; i < AllSoundFiles.size(); ++i) {
    if (!SeenBefore(i)) ++n;
  }
  return n;
}

constexpr auto FirstSpellings() {
  std::array<std::string_view, CountRecordings()> pack{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < AllSoundFiles.size(); ++i) {
    if (!SeenBefore(i)) pack[n++] = AllSoundFiles[i];
  }
  return pack;
}

}  // namespace sound_files_detail

// One name per recording (its first spelling above): the files a complete sound pack holds.
inline constexpr auto PackSoundFiles = sound_files_detail::FirstSpellings();

namespace sound_files_detail {

constexpr bool AllNamed() {
  for (std::string_view name : AllSoundFiles) {
    if (name.size() <= 4) return false;  // an array above is longer than its names
  }
  return true;
}

}  // namespace sound_files_detail

static_assert(sound_files_detail::AllNamed(), "a sound list holds an empty name");
static_assert(PackSoundFiles.size() == AllSoundFiles.size() - 1,
              "only wunknown.wav is named twice");

}  // namespace tripfield
