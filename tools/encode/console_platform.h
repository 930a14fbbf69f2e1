#pragma once

#include <ostream>
#include <string>

#include "platform/platform.h"

namespace tripfield {

// The platform of a command-line tool: no window, and a message box becomes a line on the
// error stream, so the encoder runs unattended.
class ConsolePlatform : public Platform {
 public:
  explicit ConsolePlatform(std::ostream& messages) : messages_(messages) {}

  void ShowWindow(const std::string&, int, int, WindowEvents&) override {}
  void PumpEvents() override {}
  void WaitForEvent(double) override {}
  void UnloadWindow() override {}
  float Timer() override { return 0.0f; }
  void Sleep(double) override {}
  void Randomize(float) override {}
  float Rnd() override { return 0.0f; }
  void MessageBox(const std::string& text, const std::string& caption, MessageIcon) override {
    messages_ << caption << " " << text << "\n";
  }
  std::string ExecutableFolder() override { return "./"; }

 private:
  std::ostream& messages_;
};

}  // namespace tripfield
