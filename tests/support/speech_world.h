#pragma once

#include "speech/speaker.h"
#include "tests/support/simulated_world.h"

namespace tripfield::testing {

// A simulated world with the engine set up and the game's voice on it, its window showing and
// recording keys as the game's window does.
class SpeechWorld : public SimulatedWorld, private WindowEvents {
 public:
  SpeechWorld() {
    globals.AppPath = folder.AppPath();
    Listen(form1);
    platform.ShowWindow("Orlo Tripfield", 312, 213, *this);
  }

  Globals globals;
  Form1 form1{platform, speakers, globals};
  Speaker speaker{platform, form1, globals};

 private:
  void OnLoad() override { form1.DSInit(); }
  void OnKeyDown(std::int16_t keyCode, std::int16_t shift) override {
    globals.LastShift = shift;
    globals.LastKeyCode = keyCode;
  }
  void OnUnload() override { form1.ShutdownForm1(); }
};

}  // namespace tripfield::testing
