#pragma once

#include <array>

#include "platform/key_codes.h"
#include "platform/key_table.h"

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

// Every key the play loop acts on; any other key does nothing there.
inline constexpr auto PlayKeys = std::to_array<KeyRow<PlayCommand>>({
    {vk::Down, PlayCommand::StepDown},
    {vk::Letter('K'), PlayCommand::StepDown},
    {vk::Up, PlayCommand::StepUp},
    {vk::Letter('I'), PlayCommand::StepUp},
    {vk::Right, PlayCommand::StepRight},
    {vk::Letter('L'), PlayCommand::StepRight},
    {vk::Left, PlayCommand::StepLeft},
    {vk::Letter('J'), PlayCommand::StepLeft},
    {vk::Home, PlayCommand::FirstColumn},
    {vk::End, PlayCommand::LastColumn},
    {vk::PageDown, PlayCommand::LastRow},
    {vk::PageUp, PlayCommand::FirstRow},
    {vk::Enter, PlayCommand::Reveal},
    {vk::Space, PlayCommand::CycleMark},
    {vk::Function(2), PlayCommand::SwitchStyle},
    {vk::Function(3), PlayCommand::SoundLegend},
    {vk::Function(4), PlayCommand::SwitchMusic},
    {vk::Function(5), PlayCommand::SwitchSpatialSound},
    {vk::Function(1), PlayCommand::StatusReport},
    {vk::Function(12), PlayCommand::SaveGame},
    {vk::Function(11), PlayCommand::LoadGame},
    {vk::Letter('Q'), PlayCommand::QuitQuestion},
    {vk::Escape, PlayCommand::QuitQuestion},
    {vk::Letter('S'), PlayCommand::GoToFirstUnknown},
    {vk::Letter('M'), PlayCommand::SetBookmark},
    {vk::Comma, PlayCommand::GoToBookmark},
    {vk::Letter('C'), PlayCommand::ScanThisRow},
    {vk::Letter('T'), PlayCommand::ScanRowAbove},
    {vk::Letter('B'), PlayCommand::ScanRowBelow},
    {vk::Letter('A'), PlayCommand::ReportCursorCell},
    {vk::Letter('X'), PlayCommand::CountNeighbours},
    {vk::Function(6), PlayCommand::SpeechSlower},
    {vk::Function(7), PlayCommand::SpeechFaster},
    // "?" is slash with Shift on the US layout: both say the keys.
    {vk::Slash, PlayCommand::Help},
    {vk::Letter('H'), PlayCommand::Hint},
    {vk::Letter('R'), PlayCommand::SpeakRecords},
    // The neighbours, laid out as the keypad: the number row and the keypad's digits alike.
    {vk::Digit(1), PlayCommand::LookAtNeighbour},
    {vk::Digit(2), PlayCommand::LookAtNeighbour},
    {vk::Digit(3), PlayCommand::LookAtNeighbour},
    {vk::Digit(4), PlayCommand::LookAtNeighbour},
    {vk::Digit(5), PlayCommand::LookAtNeighbour},
    {vk::Digit(6), PlayCommand::LookAtNeighbour},
    {vk::Digit(7), PlayCommand::LookAtNeighbour},
    {vk::Digit(8), PlayCommand::LookAtNeighbour},
    {vk::Digit(9), PlayCommand::LookAtNeighbour},
    {vk::Numpad(1), PlayCommand::LookAtNeighbour},
    {vk::Numpad(2), PlayCommand::LookAtNeighbour},
    {vk::Numpad(3), PlayCommand::LookAtNeighbour},
    {vk::Numpad(4), PlayCommand::LookAtNeighbour},
    {vk::Numpad(5), PlayCommand::LookAtNeighbour},
    {vk::Numpad(6), PlayCommand::LookAtNeighbour},
    {vk::Numpad(7), PlayCommand::LookAtNeighbour},
    {vk::Numpad(8), PlayCommand::LookAtNeighbour},
    {vk::Numpad(9), PlayCommand::LookAtNeighbour},
});

}  // namespace tripfield
