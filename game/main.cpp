#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/program.h"
#include "platform/sdl_platform.h"
#include "sound/openal_device.h"
#include "sound/speechd_device.h"

namespace {

// The speech choice, until the command line is parsed in one place: "--speech dispatcher" (or
// "--speech=dispatcher"), else TRIPFIELD_SPEECH; anything else keeps the recordings.
bool SpeechDispatcherChosen(int argc, char** argv) {
  std::string_view choice;
  if (const char* variable = std::getenv("TRIPFIELD_SPEECH")) choice = variable;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--speech" && i + 1 < argc) choice = argv[++i];
    if (arg.starts_with("--speech=")) choice = arg.substr(9);
  }
  return choice == "dispatcher";
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // A save that meets a file size limit must fail like a full disk, not end the game.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  std::string error;
  auto platform = tripfield::SdlPlatform::Create(error);
  if (!platform) {
    std::fprintf(stderr, "tripfield: cannot open the game window: %s\n", error.c_str());
    return 1;
  }
  tripfield::OpenAlDevice openal;
  std::unique_ptr<tripfield::SpeechdDevice> voice =
      SpeechDispatcherChosen(argc, argv) ? tripfield::SpeechdDevice::Open(openal) : nullptr;
  tripfield::AudioDevice& device = voice ? *voice : static_cast<tripfield::AudioDevice&>(openal);
  tripfield::Program program(*platform, device);
  return program.Main();
}
