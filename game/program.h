#pragma once

#include <cstdint>

#include "game/game.h"
#include "platform/globals.h"
#include "platform/platform.h"
#include "sound/device/audio_device.h"
#include "sound/engine/form1.h"
#include "speech/speaker.h"

namespace tripfield {

// The whole program: start-up, the window's events, and the stages of play. One instance owns
// all of the program's state, so every test builds its own world.
class Program final : public WindowEvents {
 public:
  static constexpr const char* Caption = "Orlo Tripfield";
  static constexpr int ClientWidth = 312;  // 4680 x 3195 twips at 96 dpi
  static constexpr int ClientHeight = 213;

  Program(Platform& platform, AudioDevice& device)
      : form1(platform, device, globals),
        speaker(platform, form1, globals),
        game(platform, form1, speaker, globals),
        platform_(platform) {}

  // Runs from start-up until the window is unloaded; answers the process's exit code.
  int Main();

  Globals globals;
  Form1 form1;
  Speaker speaker;
  Game game;

 private:
  void StartUp();

  void OnLoad() override;
  void OnKeyDown(std::int16_t keyCode, std::int16_t shift) override;
  void OnUnload() override;

  Platform& platform_;
};

}  // namespace tripfield
