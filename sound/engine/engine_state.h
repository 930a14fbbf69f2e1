#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sound/device/audio_device.h"

namespace tripfield {

inline constexpr int SlotCount = 101;  // slots 0..100; PlaySound hands out 1..SlotLimit

// Form1's engine: the device objects and the table of sound slots.
struct EngineState {
  std::int16_t SlotLimit = 0;
  bool FreqControl = false;
  bool SoftwareMixing = false;
  float Default3DDistance = 0;  // set by the start-up, applied to every new 3D buffer

  RootRef DXRoot;
  DeviceRef SoundDevice;
  BufferDesc PrimaryDesc;
  BufferRef PrimaryBuffer;
  ListenerRef Listener3D;

  std::array<std::string, SlotCount> SlotFile{};  // upper-case name of the slot's sound
  std::array<BufferRef, SlotCount> SlotBuffer{};
  std::array<Buffer3DRef, SlotCount> Slot3DBuffer{};
  std::array<std::int16_t, SlotCount> SlotProtection{};
  std::array<BufferDesc, SlotCount> SlotDesc{};
  std::array<WaveFormat, SlotCount> SlotFormat{};
  std::int16_t CurSlot = 0;
};

inline bool InSlotTable(long index) {
  return index >= 0 && index < SlotCount;
}

// A start position rounded down to whole 4-byte frames; a negative one is left as it is.
inline std::int32_t FrameAlignedStart(std::int32_t StartPosition) {
  const std::int32_t m = StartPosition % 4;
  return m > 0 ? StartPosition - m : StartPosition;
}

}  // namespace tripfield
