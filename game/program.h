#pragma once

#include <cstdint>

#include "platform/globals.h"
#include "platform/platform.h"
#include "sound/audio_device.h"
#include "sound/form1.h"

namespace tripfield {

// The whole program: start-up, the window's events, and the stages of play. One instance owns
// all of the program's state, so every test builds its own world.
class Program final : public WindowEvents {
 public:
  static constexpr const char* Caption = "Orlo Tripfield";
  static constexpr int ClientWidth = 312;  // 4680 x 3195 twips at 96 dpi
  static constexpr int ClientHeight = 213;

  Program(Platform& platform, AudioDevice& device)
      : form1(platform, device, globals), platform_(platform) {}

  // Runs from start-up until the window is unloaded; answers the process's exit code.
  int Main();

  Globals globals;
  Form1 form1;

 private:
  enum class Stage { Intro, MainMenu, NewGame, PlayLoop, Review, Exit };

  void StartUp();
  Stage Run(Stage stage);
  Stage Intro();
  Stage MainMenu();
  Stage Exit();

  void OnLoad() override;
  void OnKeyDown(std::int16_t keyCode, std::int16_t shift) override;
  void OnUnload() override;

  Platform& platform_;
};

}  // namespace tripfield
