#pragma once

// Every sound file name the game can ask for, spelled as the game asks for it. The game matches
// names without regard to case, so two names that differ only in case ("wunknown.wav" and
// "wUnknown.wav") are one recording: PackSoundFiles lists each recording once.
// Header-only, so that the game and the tools share one list.

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/ascii_case.h"
#include "speech/speech_rate.h"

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
// The switch of boards that logic alone clears, in the main menu.
inline constexpr std::string_view NoGuessOnSound = "wnoguesson.wav";
inline constexpr std::string_view NoGuessOffSound = "wnoguessoff.wav";
// The hint: "Safe:" or "Mine:", column 4, row 7, "Because of" column 3, row 6 "and" "the mine
// count"; or "No cell is certain." "Best guess:" column 9, row 2, 20 "percent".
inline constexpr std::string_view HintSafeSound = "whintsafe.wav";
inline constexpr std::string_view HintMineSound = "whintmine.wav";
inline constexpr std::string_view ColumnSound = "wcolumn.wav";
inline constexpr std::string_view RowSound = "wrow.wav";
inline constexpr std::string_view BecauseOfSound = "wbecauseof.wav";
inline constexpr std::string_view MineCountSound = "wminecount.wav";
inline constexpr std::string_view NoProofSound = "wnoproof.wav";
inline constexpr std::string_view BestGuessSound = "wbestguess.wav";
inline constexpr std::string_view PercentSound = "wpercent.wav";

// The speech speeds, each said at its own speed when the player steps to it; by SpeechRate.
inline constexpr std::array<std::string_view, 3> SpeedSounds = {
    "wspeednormal.wav", "wspeedfast.wav", "wspeedfastest.wav"};
constexpr std::string_view SpeedSound(SpeechRate rate) {
  return SpeedSounds[static_cast<std::size_t>(rate)];
}

// The keys of each screen, said in phrases that a key cuts short. Screens share a phrase.
inline constexpr std::string_view HelpSpeedSound = "whelpspeed.wav";
inline constexpr std::array<std::string_view, 4> MenuHelpSounds = {
    "whelpmenu.wav", HelpSpeedSound, "whelpmenumusic.wav", "whelpmenuboards.wav"};
inline constexpr std::array<std::string_view, 12> PlayHelpSounds = {
    "whelpplay1.wav", "whelpplay2.wav", "whelpplay3.wav",  "whelpplay4.wav",
    "whelpplay5.wav", "whelpplay6.wav", "whelpplay7.wav",  "whelpplay8.wav",
    HelpSpeedSound,   "whelpplay9.wav", "whelpplay10.wav", "whelpplay11.wav"};
inline constexpr std::array<std::string_view, 2> ReviewHelpSounds = {"whelpreview.wav",
                                                                     HelpSpeedSound};
inline constexpr std::array<std::string_view, 1> LegendHelpSounds = {"whelplegend.wav"};
// The volume keys: the music, then speech and effects together.
inline constexpr std::string_view MusicLouderSound = "wmusiclouder.wav";
inline constexpr std::string_view MusicQuieterSound = "wmusicquieter.wav";
inline constexpr std::string_view MusicLoudestSound = "wmusicloudest.wav";
inline constexpr std::string_view MusicSilentSound = "wmusicsilent.wav";
inline constexpr std::string_view SoundLouderSound = "wlouder.wav";
inline constexpr std::string_view SoundQuieterSound = "wquieter.wav";
inline constexpr std::string_view SoundLoudestSound = "wloudest.wav";
inline constexpr std::string_view SoundQuietestSound = "wquietest.wav";
// The quick clearing key, one word for each way a clear is heard.
inline constexpr std::string_view ClearingOffSound = "wclearingoff.wav";
inline constexpr std::string_view ClearingQuarterSound = "wclearingquarter.wav";
inline constexpr std::string_view ClearingCountSound = "wclearingcount.wav";
// The records of a board: "Small board:" 12 "won," 30 "lost." "Best time:" 2 minutes 5
// seconds.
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

inline constexpr std::array SingleSounds = {SongSound,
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
                                            NoGuessOnSound,
                                            NoGuessOffSound,
                                            HintSafeSound,
                                            HintMineSound,
                                            ColumnSound,
                                            RowSound,
                                            BecauseOfSound,
                                            MineCountSound,
                                            NoProofSound,
                                            BestGuessSound,
                                            PercentSound,
                                            MusicLouderSound,
                                            MusicQuieterSound,
                                            MusicLoudestSound,
                                            MusicSilentSound,
                                            SoundLouderSound,
                                            SoundQuieterSound,
                                            SoundLoudestSound,
                                            SoundQuietestSound,
                                            ClearingOffSound,
                                            ClearingQuarterSound,
                                            ClearingCountSound,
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
                                   SpeedSounds.size() + MenuHelpSounds.size() +
                                   PlayHelpSounds.size() + ReviewHelpSounds.size() +
                                   LegendHelpSounds.size() + RecordsSounds.size()>
      all{};
  std::size_t n = 0;
  for (std::string_view name : SingleSounds)
    all[n++] = name;
  for (std::string_view name : MenuItemSounds)
    all[n++] = name;
  for (std::string_view name : NumberSounds)
    all[n++] = name;
  const auto add = [&](const auto& list) {
    for (std::string_view name : list)
      all[n++] = name;
  };
  add(SpeedSounds);
  add(MenuHelpSounds);
  add(PlayHelpSounds);
  add(ReviewHelpSounds);
  add(LegendHelpSounds);
  add(RecordsSounds);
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
// wunknown.wav is named twice, and the speed phrase of the help is in three screens' lists.
static_assert(PackSoundFiles.size() == AllSoundFiles.size() - 3,
              "only wunknown.wav and the help's speed phrase are named twice");

}  // namespace tripfield
