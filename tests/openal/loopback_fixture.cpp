/*
 * Brings up a loopback device for each test and gives the tests tone buffers, rendered sound and
 * byte offsets. SetUp runs in dependent steps, from root to device to primary buffer to listener,
 * and stops at the first failure. Load and Render then work on that device.
 */
#include "loopback_fixture.h"

#include <cmath>

namespace tripfield::test {

void LoopbackTest::SetUp() {
  device = OpenAlDevice::CreateLoopback(Rate);
  ASSERT_NE(device, nullptr);
  const RootRef root = device->CreateRoot();
  soundDevice = device->DirectSoundCreate(root, "");
  ASSERT_TRUE(soundDevice);
  ASSERT_TRUE(device->SetCooperativeLevel(soundDevice, DSSCL_PRIORITY));
  // 17 is the primary buffer flag, 1, plus 3D control, 16; the listener below needs both.
  primary = device->CreateSoundBuffer(soundDevice, BufferDesc{17}, WaveFormat{});
  ASSERT_TRUE(primary);
  ASSERT_TRUE(device->Play(primary, DSBPLAY_LOOPING));
  ASSERT_TRUE(
      device->SetFormat(primary, WaveFormat{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 24, 0}));
  listener = device->GetDirectSound3DListener(primary);
  ASSERT_TRUE(listener);
  ASSERT_TRUE(device->SetRolloffFactor(listener, 1.0f, DS3D_IMMEDIATE));
  ASSERT_TRUE(device->SetDistanceFactor(listener, 3.4f, DS3D_IMMEDIATE));
}

BufferRef LoopbackTest::Load(const ToneSpec& spec, std::uint32_t flags) {
  // The counter gives each load its own file, so no earlier tone is overwritten.
  const std::string path = folder.WriteTone("tone" + std::to_string(files_++) + ".wav", spec);
  return device->CreateSoundBufferFromFile(
      soundDevice, path, BufferDesc{flags},
      WaveFormat{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 24, 0});
}

Mix LoopbackTest::Render(double seconds) {
  return Mix{device->Render(static_cast<int>(std::lround(seconds * Rate))), Rate};
}

std::uint32_t LoopbackTest::Offset(const ToneSpec& spec, double seconds) {
  // Rounds to whole frames before turning them into bytes, so the offset falls on a frame's start:
  // 0.1 s of 24-bit mono at 22050 Hz is 2205 * 3 = 6615.
  const auto frames = static_cast<std::uint32_t>(std::lround(seconds * spec.sampleRate));
  return frames * static_cast<std::uint32_t>(spec.channels * spec.bits / 8);
}

}  // namespace tripfield::test
