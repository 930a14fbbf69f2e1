// The settings file's reader on any bytes: it refuses the whole file in one printable line, or
// gives settings in range that write and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_folder.h"
#include "game/settings_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tripfield;
  using namespace tripfield::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Result<PlayerSettings> settings = ParseSettings(text);
  if (!settings) {
    for (char c : settings.reason()) {
      if (c < ' ' || c > '~') Fail("a reason that is not one printable line");
    }
    return 0;
  }
  if (settings->MusicStep < MusicSilentStep || settings->MusicStep > MusicLoudestStep ||
      settings->SoundStep < SoundQuietestStep || settings->SoundStep > SoundLoudestStep) {
    Fail("a volume out of range accepted");
  }
  const std::string written = FormatSettings(*settings);
  const Result<PlayerSettings> again = ParseSettings(written);
  if (!again) Fail("a file we wrote is refused");
  if (!(*again == *settings)) Fail("write then read changed the settings");
  if (FormatSettings(*again) != written) Fail("a second write differs from the first");
  return 0;
}
