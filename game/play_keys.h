#pragma once

#include <array>
#include <cstdint>

#include "platform/key_codes.h"

namespace tripfield {

// What a key does in the play loop. The moves work in the review after a game as well; Ctrl
// alone turns each one-cell step into a jump to that edge.
enum class PlayCommand {
  None,
  StepDown,
  StepUp,
  StepRight,
  StepLeft,
  FirstColumn,
  LastColumn,
  LastRow,
  FirstRow,
  Reveal,
  CycleMark,
  SwitchStyle,
  SoundLegend,
  SwitchMusic,
  SwitchSpatialSound,
  StatusReport,
  SaveGame,
  LoadGame,
  QuitQuestion,
  GoToFirstUnknown,
  SetBookmark,
  GoToBookmark,
  ScanThisRow,
  ScanRowAbove,
  ScanRowBelow,
  ReportCursorCell,
  CountNeighbours,
  LookAtNeighbour,
  SpeechSlower,
  SpeechFaster,
  Help,
  Hint,
  SpeakRecords,
};

struct PlayKey {
  std::int16_t key;
  PlayCommand command;
};

// Every key the play loop acts on; any other key does nothing there.
inline constexpr std::array PlayKeys{
    PlayKey{vk::Down, PlayCommand::StepDown},
    PlayKey{vk::Letter('K'), PlayCommand::StepDown},
    PlayKey{vk::Up, PlayCommand::StepUp},
    PlayKey{vk::Letter('I'), PlayCommand::StepUp},
    PlayKey{vk::Right, PlayCommand::StepRight},
    PlayKey{vk::Letter('L'), PlayCommand::StepRight},
    PlayKey{vk::Left, PlayCommand::StepLeft},
    PlayKey{vk::Letter('J'), PlayCommand::StepLeft},
    PlayKey{vk::Home, PlayCommand::FirstColumn},
    PlayKey{vk::End, PlayCommand::LastColumn},
    PlayKey{vk::PageDown, PlayCommand::LastRow},
    PlayKey{vk::PageUp, PlayCommand::FirstRow},
    PlayKey{vk::Enter, PlayCommand::Reveal},
    PlayKey{vk::Space, PlayCommand::CycleMark},
    PlayKey{vk::Function(2), PlayCommand::SwitchStyle},
    PlayKey{vk::Function(3), PlayCommand::SoundLegend},
    PlayKey{vk::Function(4), PlayCommand::SwitchMusic},
    PlayKey{vk::Function(5), PlayCommand::SwitchSpatialSound},
    PlayKey{vk::Function(1), PlayCommand::StatusReport},
    PlayKey{vk::Function(12), PlayCommand::SaveGame},
    PlayKey{vk::Function(11), PlayCommand::LoadGame},
    PlayKey{vk::Letter('Q'), PlayCommand::QuitQuestion},
    PlayKey{vk::Escape, PlayCommand::QuitQuestion},
    PlayKey{vk::Letter('S'), PlayCommand::GoToFirstUnknown},
    PlayKey{vk::Letter('M'), PlayCommand::SetBookmark},
    PlayKey{vk::Comma, PlayCommand::GoToBookmark},
    PlayKey{vk::Letter('C'), PlayCommand::ScanThisRow},
    PlayKey{vk::Letter('T'), PlayCommand::ScanRowAbove},
    PlayKey{vk::Letter('B'), PlayCommand::ScanRowBelow},
    PlayKey{vk::Letter('A'), PlayCommand::ReportCursorCell},
    PlayKey{vk::Letter('X'), PlayCommand::CountNeighbours},
    PlayKey{vk::Function(6), PlayCommand::SpeechSlower},
    PlayKey{vk::Function(7), PlayCommand::SpeechFaster},
    // "?" is slash with Shift on the US layout: both say the keys.
    PlayKey{vk::Slash, PlayCommand::Help},
    PlayKey{vk::Letter('H'), PlayCommand::Hint},
    PlayKey{vk::Letter('R'), PlayCommand::SpeakRecords},
    // The neighbours, laid out as the keypad: the number row and the keypad's digits alike.
    PlayKey{vk::Digit(1), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Digit(2), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Digit(3), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Digit(4), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Digit(5), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Digit(6), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Digit(7), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Digit(8), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Digit(9), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Numpad(1), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Numpad(2), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Numpad(3), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Numpad(4), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Numpad(5), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Numpad(6), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Numpad(7), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Numpad(8), PlayCommand::LookAtNeighbour},
    PlayKey{vk::Numpad(9), PlayCommand::LookAtNeighbour},
};

constexpr PlayCommand PlayCommandOf(std::int16_t key) {
  for (const PlayKey& row : PlayKeys) {
    if (row.key == key) return row.command;
  }
  return PlayCommand::None;
}

}  // namespace tripfield
