#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tripfield::testing {

// Answers message boxes on one X display as a player does: each box (SDL's own window, or a
// GTK dialog such as zenity's) is found by its caption, given the focus, and Enter closes it.
// The boxes are looked for in the whole window tree: `xdotool search` misses SDL's.
class BoxAnswerer {
 public:
  BoxAnswerer(std::string display, std::set<std::string> captions);
  ~BoxAnswerer();
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  // The captions of the boxes closed so far, in order.
  std::vector<std::string> Answered() const;
  // Held while a key is typed anywhere on the display, so that the focus an Enter needs is
  // not taken away half-way.
  std::mutex& Keyboard() { return keyboard_; }

 private:
  void Run();

  const std::string display_;
  const std::set<std::string> captions_;
  mutable std::mutex answeredLock_;
  std::vector<std::string> answered_;
  std::mutex keyboard_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Whether SDL can draw a box on the display: it needs X core fonts (xfonts-base), which a bare
// Xvfb does not have; without them the box fails and only its error output line is left.
bool ServerHasBoxFonts(const std::string& display);

}  // namespace tripfield::testing
