#include <csignal>
#include <cstdio>
#include <string>

#include "game/program.h"
#include "platform/sdl_platform.h"
#include "sound/openal_device.h"

int main() {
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
  tripfield::OpenAlDevice device;
  tripfield::Program program(*platform, device);
  return program.Main();
}
