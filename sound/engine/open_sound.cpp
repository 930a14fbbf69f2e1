/*
 * Loads sound files into slots and decides which file a name stands for. OpenSound empties the
 * slot, has DescribeBuffer fill its description, gets the path from SoundPath and asks the device
 * for a buffer. PreferFolder changes the folder SoundPath tries first and releases the slots whose
 * file that may change. SlotFile and SlotProtection are not set on loading; PlaySound fills them
 * in after OpenSound succeeds.
 */
#include <cmath>

#include "platform/runtime_failure.h"
#include "sound/device/ds_flags.h"
#include "sound/engine/form1.h"

namespace tripfield {

void Form1::DescribeBuffer(std::int16_t DSFlags, BufferDesc& desc, WaveFormat& format) const {
  std::uint32_t flags = 0;
  // The flag is inverted: buffers are static unless the caller asks otherwise.
  if ((DSFlags & FlagNotStatic) == 0) flags |= DSBCAPS_STATIC;
  if ((DSFlags & Flag3D) != 0) flags |= DSBCAPS_CTRL3D;
  if (state.FreqControl) flags |= DSBCAPS_CTRLFREQUENCY;
  if (state.SoftwareMixing) flags |= DSBCAPS_LOCSOFTWARE;
  flags |= DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
  desc.Flags = flags;

  format.Size = 24;
  format.FormatTag = WAVE_FORMAT_PCM;
  format.Channels = 2;
  format.SamplesPerSec = 22050;
  format.BitsPerSample = 16;
  // 16 bits / 8 * 2 channels = 4 bytes a frame, the unit FrameAlignedStart rounds to; the rate
  // below is then 22050 * 4 = 88200 bytes a second.
  format.BlockAlign = static_cast<std::int16_t>(
      std::lround(static_cast<double>(format.BitsPerSample) / 8.0 * format.Channels));
  format.AvgBytesPerSec = format.SamplesPerSec * format.BlockAlign;
}

std::string Form1::SoundPath(const std::string& name) {
  if (!preferred_.empty()) {
    // The parts are joined as they are, so the preferred folder must bring its own trailing "/".
    if (auto found = files_.Find(globals_.AppPath + preferred_ + name)) return *found;
  }
  return files_.Resolve(globals_.AppPath + name);
}

void Form1::PreferFolder(const std::string& folder) {
  const std::string before = preferred_;
  preferred_ = folder;
  for (std::int16_t i = 1; i < SlotCount; ++i) {
    const std::string& name = state.SlotFile[static_cast<std::size_t>(i)];
    if (name.empty() || !state.SlotBuffer[static_cast<std::size_t>(i)]) continue;
    // Find is used here because Resolve answers a path even when no file matches.
    const auto holds = [&](const std::string& in) {
      return !in.empty() && files_.Find(globals_.AppPath + in + name).has_value();
    };
    if (holds(before) || holds(folder)) {
      // DeleteSound takes its index by reference, so it gets a copy and the loop counter stays out
      // of its reach.
      std::int16_t slot = i;
      DeleteSound(slot);
    }
  }
}

std::int32_t Form1::OpenSound(std::int16_t i, const std::string& WaveFile, std::int16_t DSFlags) {
  if (!InSlotTable(i)) throw RuntimeFailure("OpenSound: slot index out of range");
  const auto slot = static_cast<std::size_t>(i);

  // Everything from the first "/" of the name on is ignored; AppPath's own separators stay.
  const std::string name = WaveFile.substr(0, WaveFile.find('/'));

  // The old buffer goes before the new file is tried, so a failed load leaves the slot empty.
  // Its 3D buffer cannot outlive it.
  if (state.Slot3DBuffer[slot]) device_.Release(state.Slot3DBuffer[slot]);
  if (state.SlotBuffer[slot]) device_.Release(state.SlotBuffer[slot]);
  state.Slot3DBuffer[slot] = {};
  state.SlotBuffer[slot] = {};

  DescribeBuffer(DSFlags, state.SlotDesc[slot], state.SlotFormat[slot]);

  const BufferRef buffer = device_.CreateSoundBufferFromFile(
      state.SoundDevice, SoundPath(name), state.SlotDesc[slot], state.SlotFormat[slot]);
  if (!buffer) {
    platform_.MessageBox("Error opening file " + WaveFile, "Error! ", MessageIcon::Exclamation);
    return 0;
  }
  state.SlotBuffer[slot] = buffer;
  return 1;
}

}  // namespace tripfield
