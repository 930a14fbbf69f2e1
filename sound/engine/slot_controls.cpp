/*
 * Adjusts or replays the sound a slot already holds. Each method checks the index against the slot
 * table and then passes the slot's buffer to the device. None of them fills a slot, so PlaySound,
 * PlayPhrase or OpenSound must have done so before.
 */
#include <algorithm>

#include "platform/runtime_failure.h"
#include "sound/device/ds_flags.h"
#include "sound/engine/form1.h"

namespace tripfield {

// Of these, only SetVolume and SetStartPosition report failures to their caller; the others
// ignore everything.

void Form1::SetVolume(std::int16_t index, std::int16_t Volume) {
  if (!InSlotTable(index)) throw RuntimeFailure("SetVolume: slot index out of range");
  const BufferRef buffer = state.SlotBuffer[static_cast<std::size_t>(index)];
  if (!buffer) return;
  // A volume of 500 reaches the device as 0, DirectSound's maximum, and -20000 as -10000, its
  // minimum.
  device_.SetVolume(buffer, std::clamp<std::int32_t>(Volume, DSBVOLUME_MIN, DSBVOLUME_MAX));
}

void Form1::SetPan(std::int16_t index, std::int16_t Pan) {
  // Slot 0 passes InSlotTable, so it needs a test of its own here.
  if (index == 0 || !InSlotTable(index)) return;
  device_.SetPan(state.SlotBuffer[static_cast<std::size_t>(index)], Pan);
}

void Form1::SetFrequency(std::int16_t index, std::int32_t frequency) {
  if (!InSlotTable(index)) return;
  device_.SetFrequency(state.SlotBuffer[static_cast<std::size_t>(index)], frequency);
}

std::int32_t Form1::GetFrequency(std::int16_t index) {
  if (!InSlotTable(index)) return 0;
  const auto rate = device_.GetFrequency(state.SlotBuffer[static_cast<std::size_t>(index)]);
  // 0 also stands for a rate the device could not give.
  return rate ? static_cast<std::int32_t>(*rate) : 0;
}

void Form1::SetStartPosition(std::int16_t index) {
  if (!InSlotTable(index)) throw RuntimeFailure("SetStartPosition: slot index out of range");
  const BufferRef buffer = state.SlotBuffer[static_cast<std::size_t>(index)];
  if (!buffer) throw RuntimeFailure("SetStartPosition: the slot is empty");
  if (!device_.SetCurrentPosition(buffer, 0)) {
    throw RuntimeFailure("SetStartPosition: the position was not set");
  }
}

void Form1::PlayOpenedSound(std::int16_t index, std::int32_t StartPosition, std::int16_t DSFlags) {
  if (!InSlotTable(index)) return;
  const BufferRef buffer = state.SlotBuffer[static_cast<std::size_t>(index)];
  // The sound is stopped before its position moves and starts again from there, rounded down to a
  // whole frame: 10 becomes 8. Of DSFlags only FlagLoop counts here; volume, pan and frequency are
  // not touched.
  if (IsPlaying(index)) device_.Stop(buffer);
  device_.SetCurrentPosition(buffer, static_cast<std::uint32_t>(FrameAlignedStart(StartPosition)));
  device_.Play(buffer, (DSFlags & FlagLoop) != 0 ? DSBPLAY_LOOPING : 0);
}

}  // namespace tripfield
