#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mix_levels.h"
#include "sound/openal/openal_device.h"
#include "tone_files.h"

namespace tripfield::test {

// The buffer flags the engine gives a loaded sound, and with 3D control.
inline constexpr std::uint32_t EngineFlags = 0xE2;
inline constexpr std::uint32_t Engine3DFlags = 0xF2;

// The device on OpenAL Soft's loopback, set up as the engine sets it up, with a folder for the
// test's wave files.
class LoopbackTest : public ::testing::Test {
 protected:
  static constexpr int Rate = 48000;
  // Tolerances of the measures.
  static constexpr double LevelTolerance = 0.5;   // dB
  static constexpr double TimeTolerance = 0.005;  // s

  void SetUp() override;

  // A buffer from a tone file written for the purpose.
  BufferRef Load(const ToneSpec& spec, std::uint32_t flags = EngineFlags);
  Mix Render(double seconds);
  // Byte offset of a time into a file of this format.
  static std::uint32_t Offset(const ToneSpec& spec, double seconds);

  TempFolder folder;
  std::unique_ptr<OpenAlDevice> device;
  DeviceRef soundDevice;
  BufferRef primary;
  ListenerRef listener;

 private:
  int files_ = 0;
};

}  // namespace tripfield::test
