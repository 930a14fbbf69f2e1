/*
 * Checks the SDL platform against a real display: showing the window, pumping and waiting for
 * events, unloading, timing, random numbers and message boxes. Helpers push made-up events into
 * SDL's queue, PumpEvents maps them and calls the window's handlers, and a recorder keeps what
 * arrived for the checks. Queue and window belong to the fixture's platform, which must be created
 * before anything is pushed, and Show() must run before a test expects events. Hooks in the
 * recorder let a handler pump, push or throw in the middle of a pump. Without a display the
 * fixture's tests are skipped.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (None) clash with names above.
#include <SDL_syswm.h>

namespace tripfield {
namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so setting the system time during a test does not disturb the measured
// waits.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct RecordingEvents : WindowEvents {
  std::vector<int> keys;  // code * 10 + shift
  int loads = 0;
  int unloads = 0;
  bool shownAtLoad = false;
  // Set by the fixture before the window is shown, so that OnLoad can ask SDL whether the window
  // is already visible at that moment.
  SDL_Window* window = nullptr;
  // Each hook runs after its event has been recorded, so a hook can tell from the size of keys
  // which key it is in.
  std::function<void()> keyHook;
  std::function<void()> unloadHook;

  void OnLoad() override {
    ++loads;
    shownAtLoad = window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
  }
  void OnKeyDown(std::int16_t keyCode, std::int16_t shift) override {
    keys.push_back(keyCode * 10 + shift);
    if (keyHook) keyHook();
  }
  void OnUnload() override {
    ++unloads;
    if (unloadHook) unloadHook();
  }
};

// A type of its own, so that EXPECT_THROW cannot be satisfied by some other runtime error.
struct EndOfProgram : std::runtime_error {
  EndOfProgram() : std::runtime_error("end") {}
};

// Returns void because ASSERT_EQ leaves the function with a plain return; a failure here ends this
// helper but not the test that called it.
void PushKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, Uint8 repeat = 0,
             Uint32 type = SDL_KEYDOWN) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushClose(SDL_Window* window) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  // A window event names its window by ID, not by pointer.
  event.window.windowID = SDL_GetWindowID(window);
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Pumping first moves what the display has sent into the queue; peeking without a buffer then
// counts the events and leaves them there.
int PendingEvents() {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // The name is kept as a pointer and used again in the destructor, so it must outlive the object;
  // the calls here pass literals. A null value removes the variable for the scope.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, as the pointer from getenv may no longer hold once the variable is
    // changed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again, which differs from setting it to an
    // empty string.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, and perhaps too early.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Runs only where SDL can open a display (under xvfb-run, for instance).
class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<std::unique_ptr<SdlPlatform>> created = SdlPlatform::Create();
    // A skip in SetUp also skips the test body, so the tests may use platform without checking it
    // for null.
    if (!created) GTEST_SKIP() << created.reason();
    platform = std::move(created).value();
    events.window = platform->Window();
  }

  void Show() {
    platform->ShowWindow("Orlo Tripfield", 312, 213, events);
    // The display's own events of showing a window (focus, exposure) are not under test.
    platform->PumpEvents();
  }

  std::unique_ptr<SdlPlatform> platform;
  RecordingEvents events;
};

TEST(SdlPlatformCreate, RefusesAMachineWithoutADisplay) {
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  const Result<std::unique_ptr<SdlPlatform>> platform = SdlPlatform::Create();
  // Taking the display variables away need not make creation fail, so the test accepts either
  // outcome and checks the one it gets.
  if (platform) {
    // A console with its own screen (kmsdrm) is a display; SDL's invisible stand-ins are not.
    std::string driver = SDL_GetCurrentVideoDriver();
    EXPECT_NE(driver, "offscreen");
    EXPECT_NE(driver, "dummy");
    return;
  }
  EXPECT_FALSE(platform.reason().empty());
  // The reason must be a single line.
  EXPECT_EQ(platform.reason().find('\n'), std::string::npos) << platform.reason();
}

TEST_F(SdlPlatformTest, ShowWindowShowsTheCaptionedWindowThenRunsLoad) {
  EXPECT_EQ(events.loads, 0);
  Show();
  EXPECT_EQ(events.loads, 1);
  EXPECT_TRUE(events.shownAtLoad);
  SDL_Window* window = platform->Window();
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Orlo Tripfield");
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 312);
  EXPECT_EQ(height, 213);
}

TEST_F(SdlPlatformTest, PumpRunsPendingKeyDownsMappedAndDropsTheRest) {
  Show();
  PushKey(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT);
  PushKey(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM);
  PushKey(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE);
  PushKey(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE);
  PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL | KMOD_LSHIFT);
  PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL | KMOD_LSHIFT, 1);  // auto-repeat
  PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 0, SDL_KEYUP);
  PushKey(SDLK_CALCULATOR, SDL_SCANCODE_CALCULATOR, 0);  // no Windows code
  PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0);
  EXPECT_TRUE(events.keys.empty());
  platform->PumpEvents();
  // Nine events went in and seven keys come out, since the key-up and the calculator key give
  // none. Keypad 8 is 104 with Num Lock (1040) and Up, 38, without (380); Alt brings its own bit
  // (184); Left with Ctrl and Shift is 373, and its auto-repeat counts again.
  EXPECT_EQ(events.keys, (std::vector<int>{651, 1040, 380, 184, 373, 373, 270}));
  platform->PumpEvents();
  EXPECT_EQ(events.keys.size(), 7u);
}

TEST_F(SdlPlatformTest, AnEventQueuedDuringAPumpWaitsForTheNextPump) {
  Show();
  events.keyHook = [&] {
    // Pushes for the first key only; otherwise b would queue yet another b when its turn comes.
    if (events.keys.size() == 1) PushKey(SDLK_b, SDL_SCANCODE_B, 0);
  };
  PushKey(SDLK_a, SDL_SCANCODE_A, 0);
  platform->PumpEvents();
  EXPECT_EQ(events.keys, (std::vector<int>{650}));
  platform->PumpEvents();
  EXPECT_EQ(events.keys, (std::vector<int>{650, 660}));
}

TEST_F(SdlPlatformTest, ClosingUnloadsOnceAndLaterKeysAreDropped) {
  Show();
  PushClose(platform->Window());
  PushQuit();  // SDL follows the close box of the last window with a quit
  PushKey(SDLK_a, SDL_SCANCODE_A, 0);
  platform->PumpEvents();
  EXPECT_EQ(events.unloads, 1);
  EXPECT_TRUE(events.keys.empty());
  // After the unload the pump must go on emptying the queue, or old events would pile up and end
  // each wait at once.
  PushQuit();
  platform->PumpEvents();
  platform->UnloadWindow();
  EXPECT_EQ(events.unloads, 1);
  EXPECT_EQ(PendingEvents(), 0) << "the pump still takes events after the unload";
}

TEST_F(SdlPlatformTest, AWindowDestroyedByAnotherClientUnloadsOnceAtAPump) {
  Show();
  SDL_SysWMinfo info;
  // SDL wants its version filled in before the call and refuses the query otherwise.
  SDL_VERSION(&info.version);
  ASSERT_EQ(SDL_GetWindowWMInfo(platform->Window(), &info), SDL_TRUE) << SDL_GetError();
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  // As `xdotool windowclose` does: no close request, the window is just gone.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  XDestroyWindow(other, info.info.x11.window);
  // Closing the connection also sends out the request still waiting in its buffer.
  XCloseDisplay(other);
  const auto start = Clock::now();
  // The news travels through the X server, so it may take several pumps to arrive; the limit of 10
  // s keeps a failure from hanging the test.
  while (events.unloads == 0 && SecondsSince(start) < 10.0) {
    platform->WaitForEvent(0.1);
    platform->PumpEvents();
  }
  EXPECT_EQ(events.unloads, 1);
  platform->PumpEvents();
  platform->UnloadWindow();
  EXPECT_EQ(events.unloads, 1);
}

TEST_F(SdlPlatformTest, UnloadWindowRunsTheUnloadEventOnce) {
  Show();
  platform->UnloadWindow();
  EXPECT_EQ(events.unloads, 1);
  platform->UnloadWindow();
  PushQuit();
  platform->PumpEvents();
  EXPECT_EQ(events.unloads, 1);
}

TEST_F(SdlPlatformTest, AnUnloadThatPumpsAndThrowsLeavesThePumpUsable) {
  Show();
  // As the game does: release the sounds, pump once, end the program by an exception.
  events.unloadHook = [&] {
    platform->PumpEvents();
    throw EndOfProgram();
  };
  PushQuit();
  PushClose(platform->Window());
  PushKey(SDLK_a, SDL_SCANCODE_A, 0);
  // The hook pumps while the close and the key are still waiting, then its exception passes out
  // through the outer pump. Neither may run a second unload or deliver the key, and the pump after
  // it must work as usual.
  EXPECT_THROW(platform->PumpEvents(), EndOfProgram);
  EXPECT_EQ(events.unloads, 1);
  EXPECT_TRUE(events.keys.empty());
  PushQuit();
  EXPECT_NO_THROW(platform->PumpEvents());
  EXPECT_EQ(events.unloads, 1);
  EXPECT_EQ(PendingEvents(), 0);
}

TEST_F(SdlPlatformTest, AKeyHandlerThatPumpsSeesEachEventOnce) {
  Show();
  events.keyHook = [&] {
    // Pumps in the first key's handler alone. The inner pump takes b and c while a is still being
    // handled, so the outer one finds nothing left and must not deliver them again.
    if (events.keys.size() != 1) return;
    platform->PumpEvents();
    PushKey(SDLK_d, SDL_SCANCODE_D, 0);  // after both pumps began: for the next one
  };
  PushKey(SDLK_a, SDL_SCANCODE_A, 0);
  PushKey(SDLK_b, SDL_SCANCODE_B, 0);
  PushKey(SDLK_c, SDL_SCANCODE_C, 0);
  platform->PumpEvents();
  EXPECT_EQ(events.keys, (std::vector<int>{650, 660, 670}));
  platform->PumpEvents();
  EXPECT_EQ(events.keys, (std::vector<int>{650, 660, 670, 680}));
}

TEST_F(SdlPlatformTest, WaitForEventReturnsAtOnceForAPendingEventAndLeavesIt) {
  Show();
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, 0);
  auto start = Clock::now();
  platform->WaitForEvent(10.0);
  // Half the timeout leaves room for a slow machine and still tells an early return from a full
  // wait.
  EXPECT_LT(SecondsSince(start), 5.0);
  EXPECT_TRUE(events.keys.empty()) << "WaitForEvent ran an event";
  platform->PumpEvents();
  EXPECT_EQ(events.keys, (std::vector<int>{130}));
}

TEST_F(SdlPlatformTest, WaitForEventSleepsUntilTheTimeoutWhenNothingComes) {
  Show();
  // The display may still deliver a late event of its own; such a wake-up must have a cause.
  bool fullWait = false;
  for (int attempt = 0; attempt < 10 && !fullWait; ++attempt) {
    platform->PumpEvents();
    auto start = Clock::now();
    platform->WaitForEvent(0.2);
    double waited = SecondsSince(start);
    // A little under the 0.2 s asked for, to allow for timer rounding.
    fullWait = waited >= 0.19;
    if (!fullWait) {
      // An early wake is accepted only if an event is waiting; the next attempt pumps it away and
      // tries again, up to ten times.
      EXPECT_GT(PendingEvents(), 0) << "woke after " << waited << " s for nothing";
    }
  }
  EXPECT_TRUE(fullWait);
}

TEST_F(SdlPlatformTest, AKeyArrivingDuringAWaitEndsItAndReachesTheNextPump) {
  Show();
  platform->PumpEvents();
  // Pushes from another thread while the main one is inside the wait; the delay gives the wait
  // time to begin.
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, 0);
  });
  auto start = Clock::now();
  platform->WaitForEvent(10.0);
  double waited = SecondsSince(start);
  // Joined before the checks, so the push is certainly over when the queue is pumped.
  typist.join();
  EXPECT_LT(waited, 5.0);
  platform->PumpEvents();
  EXPECT_EQ(events.keys, (std::vector<int>{320}));
}

TEST_F(SdlPlatformTest, SleepWaitsForRealAndRunsNoEvent) {
  Show();
  PushKey(SDLK_a, SDL_SCANCODE_A, 0);
  float before = platform->Timer();
  auto start = Clock::now();
  platform->Sleep(0.1);
  float after = platform->Timer();
  EXPECT_GE(SecondsSince(start), 0.099);
  EXPECT_TRUE(events.keys.empty());
  for (float t : {before, after}) {
    EXPECT_GE(t, 0.0f);
    EXPECT_LT(t, 86401.0f);  // 86400 only in a leap second
  }
  if (after >= before) {  // else midnight passed
    EXPECT_GE(after - before, 0.09f);
  }
}

TEST_F(SdlPlatformTest, RandomValuesRepeatForTheSameSeed) {
  auto draw = [&] {
    std::vector<float> values;
    for (int i = 0; i < 50; ++i)
      values.push_back(platform->Rnd());
    return values;
  };
  platform->Randomize(43210.5f);
  auto first = draw();
  platform->Randomize(43210.5f);
  EXPECT_EQ(draw(), first);
  // Another seed must change the sequence, or a generator that ignored its seed would pass.
  platform->Randomize(43211.5f);
  EXPECT_NE(draw(), first);
  for (float v : first) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
  }
}

TEST_F(SdlPlatformTest, ExecutableFolderIsTheTestProgramsFolder) {
  // On Linux this link names the running program, so the expected folder does not depend on where
  // the tests are started.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(platform->ExecutableFolder(), exe.parent_path().string() + "/");
}

// The name of the window that has the keyboard focus, as xdotool sees it; empty without it.
std::string FocusedWindowName() {
  std::string name;
  // If the command cannot be run or finds no window, the name stays empty, and the typing test is
  // skipped rather than failed.
  if (FILE* pipe = popen("xdotool getwindowfocus getwindowname 2>/dev/null", "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
      name += buffer;
    pclose(pipe);
  }
  while (!name.empty() && name.back() == '\n')
    name.pop_back();
  return name;
}

TEST_F(SdlPlatformTest, KeysTypedOnTheDisplayReachTheWindow) {
  Show();
  // Typing goes to whatever has the focus: never into someone else's window.
  if (FocusedWindowName() != "Orlo Tripfield") GTEST_SKIP() << "the window has no focus";
  ASSERT_EQ(std::system("xdotool key --delay 10 a alt ctrl+shift+Left Escape"), 0);
  // Ctrl and Shift report their own presses before Left arrives: Ctrl is 17 with 2 (172), Shift 16
  // with 3 (163), then Left 37 with 3 (373).
  const std::vector<int> expected{650, 184, 172, 163, 373, 270};
  auto start = Clock::now();
  while (events.keys.size() < expected.size() && SecondsSince(start) < 10.0) {
    platform->WaitForEvent(0.1);
    platform->PumpEvents();
  }
  // Alt alone is 18 with 4; Shift pressed while Ctrl is held already carries both bits.
  EXPECT_EQ(events.keys, expected);
}

TEST_F(SdlPlatformTest, AMessageBoxThatCannotBeShownReturnsAndKeepsItsText) {
  Show();
  // The box opens its own display connection: one that cannot be reached makes it fail.
  ScopedEnv display("DISPLAY", ":4095");
  ::testing::internal::CaptureStderr();
  platform->MessageBox("Error opening file x.wav", "Orlo Tripfield", MessageIcon::Exclamation);
  std::string written = ::testing::internal::GetCapturedStderr();
  // With no box to show, caption and text must still reach the user on standard error.
  EXPECT_NE(written.find("Orlo Tripfield: Error opening file x.wav"), std::string::npos) << written;
}

// A program typing into the game counts these lines, so each wait for a key is said once,
// however often it wakes, and each key taken once; without the variable nothing is said.
TEST_F(SdlPlatformTest, TheKeyTraceSaysEachWaitForAKeyOnceAndEachKeyTaken) {
  // The cast gives both list elements the same type, without which the loop would not compile.
  for (const char* trace : {"keys", static_cast<const char*>(nullptr)}) {
    // The old platform must go before the variable changes and a new one is made, so that each
    // round starts from its own setting.
    platform.reset();
    ScopedEnv asked("TRIPFIELD_TRACE", trace);
    Result<std::unique_ptr<SdlPlatform>> created = SdlPlatform::Create();
    ASSERT_TRUE(created) << created.reason();
    platform = std::move(created).value();
    events.window = platform->Window();
    Show();
    ::testing::internal::CaptureStderr();
    // A quit that is not run only wakes the wait, as a window event would.
    PushQuit();
    platform->WaitForInput();
    // The quit is still pending, so this wait returns too, and it must not announce the same wait
    // twice.
    platform->WaitForInput();
    // Takes the quit out before the pump, which would otherwise unload the window and drop the
    // key.
    SDL_FlushEvent(SDL_QUIT);
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, 0);
    platform->PumpEvents();
    PushQuit();
    // A key has been taken since the last announcement, so this counts as a new wait and is said
    // again.
    platform->WaitForInput();
    SDL_FlushEvent(SDL_QUIT);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, trace == nullptr ? ""
                                     : "tripfield: waiting for a key\n"
                                       "tripfield: key taken\n"
                                       "tripfield: waiting for a key\n");
  }
}

}  // namespace
}  // namespace tripfield
