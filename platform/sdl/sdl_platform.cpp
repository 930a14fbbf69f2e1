#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/app_path.h"
#include "platform/quit_signal.h"
#include "platform/sdl/box_termination.h"
#include "platform/sdl/dialog_program.h"
#include "platform/sdl/sdl_key_map.h"
#include "platform/sdl/x11_vanished_windows.h"
#include "platform/user_data_folder.h"

namespace tripfield {

namespace {

void QuitVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// SDL falls back to these when it finds no screen; a window there can neither be seen nor
// receive a key.
bool IsHeadlessDriver(const char* driver) {
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
         std::strcmp(driver, "dummy") == 0;
}

Uint32 MessageBoxFlags(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Exclamation:
      return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Information:
      return SDL_MESSAGEBOX_INFORMATION;
    case MessageIcon::Critical:
      return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::None:
      break;
  }
  return 0;
}

// Starts SDL's video and makes the window, hidden; the reason when either fails.
Result<SDL_Window*> StartVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return Failure{std::string("SDL cannot start video: ") + SDL_GetError()};
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (IsHeadlessDriver(driver)) {
    QuitVideo();
    return Failure{std::string("no display: SDL found only its ") + (driver ? driver : "null") +
                   " video driver"};
  }
  // Made now so that a display that cannot hold a window fails here and not in the middle of
  // the game's start-up.
  SDL_Window* window =
      SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1, 1, SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    Failure failure{std::string("SDL cannot create a window: ") + SDL_GetError()};
    QuitVideo();
    return failure;
  }
  return window;
}

// Lines for a program that types into the game, asked for with TRIPFIELD_TRACE=keys: it can
// wait until the game listens, and until a key has been taken, instead of guessing with pauses.
// The player never sees them.
void TraceKeys(bool asked, const char* line) {
  if (asked) std::fprintf(stderr, "tripfield: %s\n", line);
}

bool DisplayAdvertised() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

Result<std::unique_ptr<SdlPlatform>> SdlPlatform::Create() {
#if defined(__unix__) && !defined(__APPLE__)
  // With no display named, SDL would probe Wayland (which complains on stderr) and settle for
  // its offscreen driver: say so at once, in one line. With only X named, skip the probe.
  if (!DisplayAdvertised())
    return Failure{"no display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((wayland == nullptr || *wayland == '\0') && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  IgnoreRequestsOnVanishedWindows();
#endif
  // A busy X server refuses a connection now and then (EAGAIN on its socket), and SDL then
  // falls back to its offscreen driver: when a display is named, try again a few times.
  constexpr int kAttempts = 5;
  SDL_Window* window = nullptr;
  for (int attempt = 1;; ++attempt) {
    Result<SDL_Window*> started = StartVideo();
    if (started) {
      window = *started;
      break;
    }
    if (attempt == kAttempts || !DisplayAdvertised()) return Failure{started.reason()};
    std::this_thread::sleep_for(std::chrono::milliseconds(10 << attempt));
  }
  // After SDL's own handlers, which it puts in as video starts: a signal also ends the waits
  // that run no event.
  WatchQuitSignals();
  // The game reads key-downs only; text and mouse motion would just wake WaitForEvent.
  SDL_StopTextInput();
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
#if defined(__unix__) && !defined(__APPLE__)
  WatchForDestruction(window);
#endif
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform(window, FindDialogProgram()));
  const char* trace = std::getenv("TRIPFIELD_TRACE");
  platform->traceKeys_ = trace != nullptr && std::strcmp(trace, "keys") == 0;
  return Result<std::unique_ptr<SdlPlatform>>(std::move(platform));
}

SdlPlatform::~SdlPlatform() {
#if defined(__unix__) && !defined(__APPLE__)
  StopWatchingForDestruction();
#endif
  SDL_DestroyWindow(window_);
  QuitVideo();
}

void SdlPlatform::ShowWindow(const std::string& caption, int clientWidth, int clientHeight,
                             WindowEvents& events) {
  events_ = &events;
  SDL_SetWindowTitle(window_, caption.c_str());
  SDL_SetWindowSize(window_, clientWidth, clientHeight);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  events.OnLoad();
}

// Not an SDL_PollEvent loop: SDL_WaitEventTimeout leaves a poll sentinel in the queue, and
// SDL_PollEvent stops at it, so a key that ended a wait would be missed by the pump after it.
void SdlPlatform::PumpEvents() {
  SDL_PumpEvents();
  int pending = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (pending <= 0) return;
  // A handler may pump again; the count is shared, so this loop ends once the events that
  // were pending here have run, whichever pump ran them. Events queued meanwhile wait for the
  // next pump.
  const std::uint64_t end = eventsTaken_ + static_cast<std::uint64_t>(pending);
  SDL_Event event;
  while (eventsTaken_ < end &&
         SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    ++eventsTaken_;
    Dispatch(event);
  }
}

void SdlPlatform::Dispatch(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Unload();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) Unload();
      break;
    case SDL_SYSWMEVENT:
      // Only the window's destruction by another client gets this far: it ends the game as the
      // close box does.
      Unload();
      break;
    case SDL_KEYDOWN:
      if (events_ == nullptr || unloaded_) break;
      if (auto key = MapSdlKeyEvent(event.key)) {
        keyWaitSaid_ = false;
        TraceKeys(traceKeys_, "key taken");
        events_->OnKeyDown(key->keyCode, key->shift);
      }
      break;
    default:
      break;
  }
}

void SdlPlatform::WaitForEvent(double seconds) {
  if (!(seconds > 0)) return;
  double milliseconds = std::ceil(seconds * 1000.0);
  int timeout = milliseconds >= INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
  // With no event to fill in, SDL only waits: whatever arrived stays queued for the pump. It
  // waits on the display connection, so this does not spin.
  SDL_WaitEventTimeout(nullptr, timeout);
}

void SdlPlatform::WaitForInput() {
  // Once per wait, however often it wakes: a reader counts the lines to know which key the
  // game listens for.
  if (!keyWaitSaid_) TraceKeys(traceKeys_, "waiting for a key");
  keyWaitSaid_ = true;
  WaitForEvent(1.0);
}

void SdlPlatform::UnloadWindow() {
  Unload();
}

void SdlPlatform::Unload() {
  if (unloaded_) return;
  // Set first: the handler may pump, see the close box again, or never return.
  unloaded_ = true;
  if (events_ != nullptr) events_->OnUnload();
  SDL_HideWindow(window_);
}

float SdlPlatform::Timer() {
  auto now = std::chrono::system_clock::now();
  auto whole = std::chrono::floor<std::chrono::seconds>(now);
  std::time_t time = std::chrono::system_clock::to_time_t(whole);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &time);
#else
  localtime_r(&time, &local);
#endif
  double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                   std::chrono::duration<double>(now - whole).count();
  return static_cast<float>(seconds);
}

void SdlPlatform::Sleep(double seconds) {
  if (!(seconds > 0)) return;
  // In short steps: SIGTERM and SIGINT end the game at once, through its unload, even in the
  // middle of a timed wait.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds));
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    if (QuitSignal() != 0 && events_ != nullptr && !unloaded_) {
      Unload();
      return;
    }
    std::this_thread::sleep_until(std::min(end, now + std::chrono::milliseconds(10)));
  }
}

void SdlPlatform::Randomize(float seed) {
  random_.Seed(SeedFromClock(seed));
}

float SdlPlatform::Rnd() {
  return random_.Next();
}

void SdlPlatform::MessageBox(const std::string& text, const std::string& caption,
                             MessageIcon icon) {
  // Also where it can always be read: a log, a terminal, a box that cannot be drawn.
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  int signal = 0;
  {
    BoxTermination termination;
    // A kill that came just before the box has left a quit in the queue: it is not kept
    // waiting behind the box either.
    const bool quitting = events_ != nullptr && !unloaded_ &&
                          (SDL_HasEvent(SDL_QUIT) == SDL_TRUE || QuitSignal() != 0);
    bool shown = quitting;
    if (!shown && !dialogProgram_.empty()) {
      shown = RunDialog(dialogProgram_, text, caption, icon, termination) == DialogResult::Closed;
    }
    if (!shown && termination.Signal() == 0) {
      if (unreadableBox_) unreadableBox_(text);
      SDL_Window* parent =
          (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0 ? window_ : nullptr;
      // When it fails (no display, or an X server without core fonts, as Xvfb often is),
      // nothing waits for an OK: the line above holds the text.
      SDL_ShowSimpleMessageBox(MessageBoxFlags(icon), caption.c_str(), text.c_str(), parent);
    }
    signal = termination.Signal();
    if (quitting) signal = SIGTERM;
  }
  if (signal == 0) return;
  if (events_ != nullptr && !unloaded_) {
    // As the close box does: the game's unload ends it, and its saved game is whole.
    Unload();
    return;
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

std::string SdlPlatform::ExecutableFolder() {
  if (char* base = SDL_GetBasePath()) {
    std::string folder(base);
    SDL_free(base);
    return NormalizeAppPath(folder);
  }
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return NormalizeAppPath(exe.parent_path().string());
  std::filesystem::path current = std::filesystem::current_path(error);
  return NormalizeAppPath(error ? std::string(".") : current.string());
}

std::string SdlPlatform::UserDataFolder() {
  return tripfield::UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace tripfield
