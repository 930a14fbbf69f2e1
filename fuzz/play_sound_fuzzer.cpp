// PlaySound with any names, wildcards included, any arguments and flags, mixed with the slot
// controls and the passing of time. PlaySound answers 0 or a slot 1..30 that holds the sound
// under its upper-case name (a wildcard's chosen variant); no buffer is ever held outside the
// slot table, and the shutdown releases them all.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "platform/ascii_case.h"
#include "platform/runtime_failure.h"
#include "platform/simulated/simulated_platform.h"
#include "sound/engine/form1.h"
#include "sound/engine/wildcard_name.h"
#include "sound/simulated/simulated_device.h"
#include "tests/support/wave_writer.h"

namespace tripfield::fuzz {
namespace {

// Files of the folder, in mixed case as a sound pack may have them, and names that reach them.
constexpr std::array<const char*, 6> Files = {"ping1.wav", "ping2.wav", "PING3.WAV",
                                              "edge.wav",  "Song.Wav",  "7nm.wav"};
// Besides plain names in another case, these hold wildcards at their limits: no number, 0, four
// digits, and an asterisk in first place. The last name has no file at all.
constexpr std::array<const char*, 10> Names = {
    "ping*3.wav", "PING2.WAV", "edge.wav",   "EDGE.WAV/2",    "song.wav",
    "*7nm.wav",   "ping*.wav", "ping*0.wav", "ping*1234.wav", "nothing.wav"};

struct PlayFolder {
  PlayFolder() {
    // Each file is 0.01 s longer than the one before, from 0.01 to 0.06 s, so that one step of the
    // clock, at most 0.2 s, can outlast any of them at its normal speed.
    double seconds = 0.01;
    for (const char* file : Files) {
      testing::WriteTone(folder.Path() / file, {.seconds = seconds, .sampleRate = 8000});
      seconds += 0.01;
    }
  }
  // As a member it is made before the constructor's body runs, so the folder exists when the tones
  // are written into it.
  FuzzFolder folder{"tripfield-fuzz-play"};
};

// The files are written on the first call and then shared by every input of the process.
const FuzzFolder& Folder() {
  static const PlayFolder made;
  return made.folder;
}

// Also true for an empty string. Only spaces count: a name holding a tab is not blank.
bool Blank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// The slot's name is the asked name in upper case, or for a wildcard one of its variants.
void CheckSlotName(const std::string& asked, const std::string& held) {
  const WildcardName wildcard = ParseWildcardName(asked);
  if (wildcard.kind == WildcardName::Kind::Malformed) Fail("a malformed wildcard was played");
  if (wildcard.kind == WildcardName::Kind::Plain) {
    if (held != AsciiUppercase(asked)) Fail("the slot holds another name: " + held);
    return;
  }
  const std::string before = AsciiUppercase(wildcard.before);
  const std::string after = AsciiUppercase(wildcard.after);
  // The size test demands at least one character between the two ends and keeps them from
  // overlapping. For "ping*3.wav" the ends are "PING" and ".WAV", 8 characters together, so
  // "PING2.WAV" with 9 passes and leaves "2".
  if (held.size() <= before.size() + after.size() || held.compare(0, before.size(), before) != 0 ||
      held.compare(held.size() - after.size(), after.size(), after) != 0) {
    Fail("the slot holds no variant of the wildcard: " + held);
  }
  const std::string digits = held.substr(before.size(), held.size() - before.size() - after.size());
  // The text is not empty here, so digits[0] exists. Three digits at most also keep the stoi below
  // from overflowing.
  if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos ||
      digits[0] == '0') {
    Fail("a variant number that is not 1..N: " + held);
  }
  const int variant = std::stoi(digits);
  // A count of 0 still allows variant 1: "ping*0.wav" may be held as "PING1.WAV", but not as
  // "PING2.WAV".
  if (variant < 1 || variant > std::max(wildcard.count, 1)) Fail("a variant beyond N: " + held);
}

// Checks the slot table and the device against each other. Each held buffer must be live, and the
// number of live buffers must equal the number of filled slots, so a leaked buffer shows as one
// too many.
void CheckTable(Form1& form1, SimulatedDevice& device) {
  std::size_t held = 0;
  for (std::size_t i = 0; i < form1.state.SlotBuffer.size(); ++i) {
    // Slot 0 means "not played" in PlaySound's answer, so it must stay empty like those above the
    // limit.
    const bool handedOut = i >= 1 && i <= std::size_t(form1.state.SlotLimit);
    if (!handedOut && (form1.state.SlotBuffer[i] || !form1.state.SlotFile[i].empty())) {
      Fail("slot " + std::to_string(i) + " outside 1..30 was used");
    }
    if (form1.state.SlotBuffer[i]) {
      ++held;
      if (!device.View(form1.state.SlotBuffer[i])) Fail("a slot holds a released buffer");
    }
  }
  // Every live buffer belongs to a slot: nothing leaked.
  if (device.LiveBuffers() != held) Fail("a buffer is held by no slot");
}

void Check(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  VirtualClock clock;
  SimulatedPlatform platform(clock);
  SimulatedDevice device(clock);
  Globals globals;
  globals.AppPath = Folder().AppPath();
  Form1 form1(platform, device, globals);
  form1.DSInit();
  // The seconds clock reads 0 up to a day.
  platform.Randomize(in.ConsumeFloatingPointInRange<float>(0.0f, 86400.0f));

  // Choosing the operation spends at least one byte, so the loop ends for every input.
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
      // Three of the eight choices lead here, so that PlaySound, the call with the most to go
      // wrong, runs more often than the others.
      case 0:
      case 1:
      case 2: {
        const std::string name =
            in.ConsumeBool() ? Names[in.ConsumeIntegralInRange<std::size_t>(0, Names.size() - 1)]
                             : in.ConsumeRandomLengthString(48);
        // Each argument is taken in a statement of its own, which fixes the order in which the
        // input's bytes are spent.
        const auto Volume = in.ConsumeIntegral<std::int16_t>();
        const auto frequency = in.ConsumeIntegral<std::int32_t>();
        const auto Pan = in.ConsumeIntegral<std::int16_t>();
        const auto StartPosition = in.ConsumeIntegral<std::int32_t>();
        const auto DSFlags = in.ConsumeIntegral<std::int16_t>();
        // Counted before the call, so that the blank-name check below can tell a new box from
        // those of earlier calls.
        const std::size_t boxes = platform.Messages().size();
        const std::int16_t slot =
            form1.PlaySound(name, Volume, frequency, Pan, StartPosition, DSFlags);
        if (slot < 0 || slot > form1.state.SlotLimit) Fail("PlaySound handed out a slot beyond 30");
        if (slot != 0) {
          if (!form1.state.SlotBuffer[std::size_t(slot)]) Fail("PlaySound answered an empty slot");
          CheckSlotName(name, form1.state.SlotFile[std::size_t(slot)]);
        }
        if (Blank(name) && (slot != 0 || platform.Messages().size() != boxes)) {
          Fail("a blank name did something");
        }
        break;
      }
      case 3:
        clock.Advance(in.ConsumeFloatingPointInRange(0.0, 0.2));
        break;
      case 4: {
        // A named variable, because DeleteSound must set its caller's index to 0, whatever value
        // it came with.
        std::int16_t index = in.ConsumeIntegral<std::int16_t>();
        form1.DeleteSound(index);
        if (index != 0) Fail("DeleteSound left the caller's index set");
        break;
      }
      case 5:
        // The answer is not checked; any 16-bit index, negative ones included, must simply get
        // one.
        form1.IsPlaying(in.ConsumeIntegral<std::int16_t>());
        break;
      case 6:
        try {
          form1.SetVolume(in.ConsumeIntegral<std::int16_t>(), in.ConsumeIntegral<std::int16_t>());
        } catch (const RuntimeFailure&) {
          // An index outside the table is reported to the caller.
        }
        break;
      default:
        form1.PlayOpenedSound(in.ConsumeIntegralInRange<std::int16_t>(0, 30),
                              in.ConsumeIntegral<std::int32_t>(),
                              in.ConsumeIntegral<std::int16_t>());
        break;
    }
    // Runs after each operation, so a broken table is caught at the step that broke it and not at
    // the shutdown.
    CheckTable(form1, device);
  }

  // Boxes gather over the whole run. Only two kinds are expected, and rfind from position 0
  // compares just the start, as the file name follows.
  for (const auto& box : platform.Messages()) {
    if (box.text.rfind("Error opening file ", 0) != 0 &&
        box.text.rfind("Wildcard wave file must have 1 to 3 digit number after asterisk. File: ",
                       0) != 0) {
      Fail("an unexpected box: " + box.text);
    }
  }
  form1.ShutdownForm1();
  if (device.LiveBuffers() != 0) Fail("buffers left after the shutdown");
}

}  // namespace
}  // namespace tripfield::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tripfield::fuzz::Check(data, size);
  return 0;
}
