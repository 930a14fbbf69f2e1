#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/random_generator.h"
#include "platform/result.h"

// Kept opaque so that the program that picks this back end needs no SDL headers.
struct SDL_Window;
union SDL_Event;

namespace tripfield {

// The real platform, on SDL2. One instance owns SDL's video subsystem and the window; all its
// calls belong on the thread that created it.
class SdlPlatform : public Platform {
 public:
  // A failure saying why in one line when there is no display.
  static Result<std::unique_ptr<SdlPlatform>> Create();
  ~SdlPlatform() override;

  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  void ShowWindow(const std::string& caption, int clientWidth, int clientHeight,
                  WindowEvents& events) override;
  void PumpEvents() override;
  void WaitForEvent(double seconds) override;
  void WaitForInput() override;
  void UnloadWindow() override;
  float Timer() override;
  void Sleep(double seconds) override;
  void Randomize(float seed) override;
  float Rnd() override;
  void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
  std::string ExecutableFolder() override;
  std::string UserDataFolder() override;

  // Called with a box's text just before SDL draws the box, which no screen reader reads, so
  // that the program can say it; never for a box the dialog program shows.
  void SetUnreadableBoxHook(std::function<void(const std::string& text)> hook) {
    unreadableBox_ = std::move(hook);
  }

  // The window, for tests and for message boxes; it exists from Create on, hidden until
  // ShowWindow.
  SDL_Window* Window() const { return window_; }

 private:
  SdlPlatform(SDL_Window* window, std::string dialogProgram)
      : window_(window), dialogProgram_(std::move(dialogProgram)) {}

  void Dispatch(const SDL_Event& event);
  void Unload();

  SDL_Window* window_;
  // Chosen once at start-up: message boxes go through this accessible dialog program when
  // there is one, else SDL draws them.
  std::string dialogProgram_;
  std::function<void(const std::string&)> unreadableBox_;
  WindowEvents* events_ = nullptr;
  RandomGenerator random_;
  // Events taken from SDL's queue by any pump, nested ones included: a pump runs only the
  // events that were pending when it began.
  std::uint64_t eventsTaken_ = 0;
  bool unloaded_ = false;
  // TRIPFIELD_TRACE=keys; whether the current wait for a key has been said.
  bool traceKeys_ = false;
  bool keyWaitSaid_ = false;
};

}  // namespace tripfield
