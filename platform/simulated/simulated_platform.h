#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/random_generator.h"
#include "platform/simulated/virtual_clock.h"

namespace tripfield {

// The platform of the simulated world, for tests: keys come from a schedule on the virtual
// clock, message boxes are recorded and answered at once, and random values can be scripted.
class SimulatedPlatform : public Platform {
 public:
  struct MessageRecord {
    double time;
    std::string text;
    std::string caption;
    MessageIcon icon;
  };

  explicit SimulatedPlatform(VirtualClock& clock) : clock_(clock) {}

  // A key-down that enters the window's queue when the clock reaches `time`; it runs at the
  // first pump after that.
  void PressKeyAt(double time, std::int16_t keyCode, std::int16_t shift = 0);
  // A key-down that is waiting in the queue now: the next pump runs it.
  void PressKey(std::int16_t keyCode, std::int16_t shift = 0);
  // A key-down that arrives when the program next waits for a key with nothing else to do.
  void PressKeyAtNextInputWait(std::int16_t keyCode, std::int16_t shift = 0);
  // The close box, pressed at `time`.
  void CloseWindowAt(double time);
  // Runs before every pump, with the number of pumps so far; lets a test react to the
  // program's progress (for example, press a key when a sound has started).
  void OnPump(std::function<void(int)> hook) { pumpHook_ = std::move(hook); }

  // Values that Rnd hands out first, in order; after them the seeded generator takes over.
  void ScriptRandom(std::vector<float> values);
  void SetExecutableFolder(std::string folder) { folder_ = std::move(folder); }
  void SetUserDataFolder(std::string folder) { userDataFolder_ = std::move(folder); }
  // When the program waits for an event and nothing is scheduled for this long, the window is
  // closed, so that a scenario that runs out of keys ends.
  void SetIdleLimit(double seconds) { idleLimit_ = seconds; }
  // The next time something else in the world changes (a sound ends): a wait wakes then, so
  // that waits for a sound end exactly when it does.
  void SetWakeSource(std::function<std::optional<double>()> next) { wakeSource_ = std::move(next); }

  const std::vector<MessageRecord>& Messages() const { return messages_; }
  bool WindowShown() const { return shown_; }
  const std::string& WindowCaption() const { return caption_; }
  int PumpCount() const { return pumps_; }
  bool Unloaded() const { return unloaded_; }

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
  std::string ExecutableFolder() override { return folder_; }
  std::string UserDataFolder() override { return userDataFolder_; }

 private:
  struct Event {
    enum class Kind { Key, Close } kind;
    double time;
    std::int16_t keyCode;
    std::int16_t shift;
  };

  // Moves the scheduled events that are due into the window's queue.
  void Deliver();
  void Unload();

  VirtualClock& clock_;
  WindowEvents* events_ = nullptr;
  std::vector<Event> scheduled_;  // ordered by time, stable
  std::deque<Event> queue_;
  std::deque<Event> atInputWait_;
  std::function<void(int)> pumpHook_;
  std::function<std::optional<double>()> wakeSource_;
  std::deque<float> scriptedRandom_;
  RandomGenerator random_;
  std::vector<MessageRecord> messages_;
  std::string folder_ = "/";
  std::string userDataFolder_;  // none, so that no test writes into a home folder
  std::string caption_;
  double idleLimit_ = 3600.0;
  double idle_ = 0;  // virtual seconds waited with nothing scheduled
  int pumps_ = 0;
  bool shown_ = false;
  bool unloaded_ = false;
};

}  // namespace tripfield
