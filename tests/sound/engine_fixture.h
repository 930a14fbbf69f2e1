/*
 * Gives the sound tests a started engine: tones go into a temporary folder, the globals point at
 * it, and the engine is initialised on a simulated device. Playback time passes only as a test
 * advances the virtual clock, so results do not depend on the machine's speed.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/simulated/simulated_platform.h"
#include "sound/engine/form1.h"
#include "sound/simulated/simulated_device.h"
#include "tests/support/wave_writer.h"

namespace tripfield {

// An engine on the simulated device over a folder of short sounds: beep.wav (1 s),
// ping1.wav..ping3.wav (0.5 s) and long.wav (10 s).
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    testing::WriteTone(folder.Path() / "beep.wav", {.seconds = 1.0});
    testing::WriteTone(folder.Path() / "long.wav", {.seconds = 10.0});
    for (int i = 1; i <= 3; ++i) {
      testing::WriteTone(folder.Path() / ("ping" + std::to_string(i) + ".wav"), {.seconds = 0.5});
    }
    globals.AppPath = folder.AppPath();
    form1.DSInit();
    form1.state.Default3DDistance = 1;
  }

  std::int16_t Play(const std::string& name, std::int16_t flags = 0, std::int16_t volume = 0,
                    std::int32_t frequency = -1, std::int16_t pan = 0, std::int32_t start = 0) {
    return form1.PlaySound(name, volume, frequency, pan, start, flags);
  }
  BufferRef Buffer(std::int16_t slot) { return form1.state.SlotBuffer[std::size_t(slot)]; }
  // The result is dereferenced unchecked, so the slot must hold a live buffer.
  SimulatedDevice::BufferView View(std::int16_t slot) { return *device.View(Buffer(slot)); }

  testing::TempFolder folder;
  VirtualClock clock;
  SimulatedPlatform platform{clock};
  SimulatedDevice device{clock};
  Globals globals;
  // Declared last: it is built from references to the members above, which must exist before it
  // and outlive it.
  Form1 form1{platform, device, globals};
};

}  // namespace tripfield
