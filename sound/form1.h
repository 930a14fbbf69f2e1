#pragma once

#include <cstdint>

#include "platform/globals.h"
#include "platform/platform.h"
#include "sound/audio_device.h"
#include "sound/engine_state.h"

namespace tripfield {

// The game's window object and the sound engine it carries. Operations that the engine reports
// to its caller throw RuntimeFailure; every other failing step is skipped, as each operation
// says.
class Form1 {
 public:
  Form1(Platform& platform, AudioDevice& device, Globals& globals)
      : platform_(platform), device_(device), globals_(globals) {}

  // Device set-up and the slot table.
  void DSInit();
  void DeleteSound(std::int16_t& index);
  bool IsPlaying(std::int16_t index);
  void StopPlay(std::int32_t index);
  void ShutdownForm1();

  EngineState state;

 private:
  Platform& platform_;
  AudioDevice& device_;
  Globals& globals_;
};

}  // namespace tripfield
