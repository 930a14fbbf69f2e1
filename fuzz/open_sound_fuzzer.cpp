// Any bytes as the wave file that OpenSound loads: the engine on the simulated device, which
// decodes with the same DecodeWaveFile as the real one. A file is either refused with the one
// box, leaving the slot empty, or gives a buffer of whole frames that plays to its end.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "platform/simulated/simulated_platform.h"
#include "sound/device/ds_flags.h"
#include "sound/engine/form1.h"
#include "sound/simulated/simulated_device.h"

namespace tripfield::fuzz {
namespace {

// The name the engine asks for differs in case from the file, as the game's names do.
constexpr const char* FileName = "fuzz.wav";
constexpr const char* AskedName = "FUZZ.WAV";

const FuzzFolder& Folder() {
  static const FuzzFolder folder("tripfield-fuzz-wave");
  return folder;
}

void Check(const std::uint8_t* data, std::size_t size) {
  WriteBytes(Folder().Path() / FileName, data, size);

  VirtualClock clock;
  SimulatedPlatform platform(clock);
  SimulatedDevice device(clock);
  Globals globals;
  globals.AppPath = Folder().AppPath();
  Form1 form1(platform, device, globals);
  form1.DSInit();

  // The last byte picks the buffer kind, so static, streaming and 3D buffers all see the file.
  const std::int16_t flags = size == 0                   ? std::int16_t{0}
                             : (data[size - 1] & 1) != 0 ? FlagNotStatic
                             : (data[size - 1] & 2) != 0 ? Flag3D
                                                         : std::int16_t{0};
  const std::int32_t loaded = form1.OpenSound(1, AskedName, flags);
  const BufferRef buffer = form1.state.SlotBuffer[1];
  if (loaded == 0) {
    if (buffer) Fail("a refused file left a buffer in the slot");
    if (platform.Messages().size() != 1 ||
        platform.Messages()[0].text != std::string("Error opening file ") + AskedName) {
      Fail("a refused file did not give exactly the one box");
    }
    if (device.LiveBuffers() != 0) Fail("a refused file left a buffer behind");
    return;
  }
  if (loaded != 1 || !buffer) Fail("OpenSound answered neither 0 nor 1 with a buffer");
  if (!platform.Messages().empty()) Fail("a loaded file gave a box");

  const auto view = device.View(buffer);
  if (!view || view->bytes == 0) Fail("a loaded buffer holds no sound");

  // A copy shares the samples; both play to their end on the virtual clock and stop there.
  form1.state.SlotFile[1] = AskedName;
  const std::int16_t copy = form1.PlaySound(AskedName, 0, -1, 0, 0, FlagFreshCopy);
  form1.PlayOpenedSound(1, 0, 0);
  if (copy < 1 || copy > form1.state.SlotLimit) Fail("no copy of a loaded buffer");
  const auto end = device.NextEndTime();
  if (!end || !(*end >= clock.Now())) Fail("a playing sound has no end");
  clock.AdvanceTo(*end + 1.0);
  if (form1.IsPlaying(1) || form1.IsPlaying(copy)) Fail("a sound plays past its end");

  form1.ShutdownForm1();
  if (device.LiveBuffers() != 0) Fail("buffers left after the shutdown");
}

}  // namespace
}  // namespace tripfield::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tripfield::fuzz::Check(data, size);
  return 0;
}
