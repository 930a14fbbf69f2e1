// The three paths of PlaySound on the real device (OpenAL Soft's loopback, so no sound card is
// needed): restarting a loaded slot, copying a playing sound, and loading a file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/simulated/simulated_platform.h"
#include "sound/device/ds_flags.h"
#include "sound/engine/form1.h"
#include "sound/openal/openal_device.h"
#include "tests/support/wave_writer.h"

namespace tripfield {
namespace {

struct LoopbackEngine {
  LoopbackEngine() : device(OpenAlDevice::CreateLoopback(44100)) {
    testing::WriteTone(folder.Path() / "tick.wav", {.seconds = 0.2});
    testing::WriteTone(folder.Path() / "long.wav", {.seconds = 30});
    globals.AppPath = folder.AppPath();
    form1 = std::make_unique<Form1>(platform, *device, globals);
    form1->DSInit();
  }
  testing::TempFolder folder;
  VirtualClock clock;
  SimulatedPlatform platform{clock};
  std::unique_ptr<OpenAlDevice> device;
  Globals globals;
  std::unique_ptr<Form1> form1;
};

void RestartLoadedSlot(benchmark::State& state) {
  LoopbackEngine e;
  e.form1->PlaySound("tick.wav", 0, -1, 0, 0, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(e.form1->PlaySound("tick.wav", 0, -1, 0, 0, FlagRestart));
  }
}
BENCHMARK(RestartLoadedSlot);

void CopyPlayingSound(benchmark::State& state) {
  LoopbackEngine e;
  e.form1->PlaySound("long.wav", 0, -1, 0, 0, FlagProtectAlways);
  for (auto _ : state) {
    // Each copy takes a free slot; releasing it keeps the ring from filling up.
    std::int16_t copy = e.form1->PlaySound("long.wav", 0, -1, 0, 0, 0);
    state.PauseTiming();
    e.form1->DeleteSound(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(CopyPlayingSound);

// A released sound asked for again: the device still holds its samples.
void LoadAfterRelease(benchmark::State& state) {
  LoopbackEngine e;
  for (auto _ : state) {
    std::int16_t slot = e.form1->PlaySound("tick.wav", 0, -1, 0, 0, 0);
    state.PauseTiming();
    e.form1->DeleteSound(slot);
    state.ResumeTiming();
  }
}
BENCHMARK(LoadAfterRelease);

// A file never loaded before (its time of change moved on, so nothing kept of it serves).
void LoadFromFile(benchmark::State& state) {
  LoopbackEngine e;
  const auto path = e.folder.Path() / "tick.wav";
  auto changed = std::filesystem::last_write_time(path);
  for (auto _ : state) {
    std::int16_t slot = e.form1->PlaySound("tick.wav", 0, -1, 0, 0, 0);
    state.PauseTiming();
    e.form1->DeleteSound(slot);
    changed += std::chrono::seconds(1);
    std::filesystem::last_write_time(path, changed);
    state.ResumeTiming();
  }
}
BENCHMARK(LoadFromFile);

}  // namespace
}  // namespace tripfield
