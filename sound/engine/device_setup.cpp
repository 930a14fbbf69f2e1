#include "platform/runtime_failure.h"
#include "sound/engine/form1.h"

namespace tripfield {

namespace {

constexpr const char* NoDeviceText =
    "Unable to initialize DirectSound - sound card may not be present";
constexpr const char* ProgramTitle = "Tripfield";

}  // namespace

void Form1::DSInit() {
  EngineState& s = state;
  s.SlotLimit = 30;
  s.SoftwareMixing = false;
  s.FreqControl = true;

  // Each step stands alone: a failure shows the box and set-up goes on, so with no device
  // every step that needs it shows the box again.
  auto step = [&](bool ok) {
    if (!ok) platform_.MessageBox(NoDeviceText, ProgramTitle, MessageIcon::None);
  };
  s.DXRoot = device_.CreateRoot();
  step(bool(s.DXRoot));
  s.SoundDevice = device_.DirectSoundCreate(s.DXRoot, "");
  step(bool(s.SoundDevice));
  step(device_.SetCooperativeLevel(s.SoundDevice, DSSCL_PRIORITY));
  s.PrimaryDesc.Flags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
  s.PrimaryBuffer = device_.CreateSoundBuffer(s.SoundDevice, s.PrimaryDesc, WaveFormat{});
  step(bool(s.PrimaryBuffer));
  step(device_.Play(s.PrimaryBuffer, DSBPLAY_LOOPING));

  WaveFormat format;
  format.FormatTag = WAVE_FORMAT_PCM;
  format.Channels = 2;
  format.SamplesPerSec = 22050;
  format.BitsPerSample = 16;
  format.BlockAlign = static_cast<std::int16_t>(format.BitsPerSample / 8 * format.Channels);
  format.AvgBytesPerSec = format.SamplesPerSec * format.BlockAlign;
  format.Size = 24;
  format.Extra = 0;
  step(device_.SetFormat(s.PrimaryBuffer, format));

  s.Listener3D = device_.GetDirectSound3DListener(s.PrimaryBuffer);
  step(bool(s.Listener3D));
  step(device_.SetRolloffFactor(s.Listener3D, 1.0f, DS3D_IMMEDIATE));
  step(device_.SetDistanceFactor(s.Listener3D, 3.4f, DS3D_IMMEDIATE));
}

void Form1::DeleteSound(std::int16_t& index) {
  if (index == 0) return;
  // Each step is skipped when it cannot run; the caller's variable is cleared whatever happens.
  if (InSlotTable(index)) {
    const auto i = static_cast<std::size_t>(index);
    state.SlotFile[i].clear();
    state.SlotProtection[i] = 0;
    device_.Stop(state.SlotBuffer[i]);
    if (state.Slot3DBuffer[i]) device_.Release(state.Slot3DBuffer[i]);
    if (state.SlotBuffer[i]) device_.Release(state.SlotBuffer[i]);
    state.Slot3DBuffer[i] = {};
    state.SlotBuffer[i] = {};
  }
  index = 0;
}

bool Form1::IsPlaying(std::int16_t index) {
  if (!InSlotTable(index)) return false;
  const BufferRef buffer = state.SlotBuffer[static_cast<std::size_t>(index)];
  if (!buffer) return false;
  // A status that cannot be read counts as stopped, so that no wait hangs on a broken buffer.
  const auto status = device_.GetStatus(buffer);
  return status && (*status & DSBSTATUS_PLAYING) != 0;
}

void Form1::StopPlay(std::int32_t index) {
  if (!InSlotTable(index)) throw RuntimeFailure("StopPlay: slot index out of range");
  const BufferRef buffer = state.SlotBuffer[static_cast<std::size_t>(index)];
  if (buffer && !device_.Stop(buffer)) throw RuntimeFailure("StopPlay: the buffer did not stop");
}

void Form1::ShutdownForm1() {
  for (std::int16_t i = 1; i <= state.SlotLimit; ++i) {
    std::int16_t copy = i;
    DeleteSound(copy);
  }
  // A failing step of the engine is skipped and the next one runs: the window is going, and
  // nothing is left to tell.
  try {
    platform_.PumpEvents();
  } catch (const RuntimeFailure&) {
  }
}

}  // namespace tripfield
