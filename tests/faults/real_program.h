#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/faults/box_answerer.h"
#include "tests/support/key_trace_reader.h"
#include "tests/support/wave_writer.h"

namespace tripfield::testing {

// An X server of the test's own, so that no other test's window takes its keys and a program
// that gives up root can still connect (access control is off). Stopped with the object.
class VirtualDisplay {
 public:
  // The machine's X fonts, or none but the server's built-in ones: the desktop that cannot
  // draw SDL's boxes.
  enum class Fonts { Installed, BuiltInOnly };

  explicit VirtualDisplay(Fonts fonts = Fonts::Installed);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Ok() const { return !name_.empty(); }
  const std::string& Name() const { return name_; }  // ":N"

 private:
  TempFolder emptyFontPath_;
  pid_t server_ = -1;
  std::string name_;
};

// A box the program showed, as its error output line "caption: text" tells it.
struct BoxLine {
  std::string caption;
  std::string text;
  bool operator==(const BoxLine&) const = default;
};

// The built game, copied into a folder of its own with whatever sounds a test puts there, run
// as a child process on a virtual display and typed into with xdotool. Every message box it
// shows is answered with Enter as soon as it is up. Without `dialogProgram` the child's PATH
// is empty, so it finds no zenity and its boxes are SDL's own.
class RealProgram {
 public:
  struct Options {
    // "NAME=value", added to the test's own; the settings and data folders are the program's
    // own (outside its folder) unless named here.
    std::vector<std::string> environment;
    bool asNobody = false;                    // give up root before the program starts
    long fileSizeLimit = -1;                  // RLIMIT_FSIZE in bytes, when not -1
    std::vector<std::string> arguments = {};  // after the program's name
  };

  explicit RealProgram(const VirtualDisplay& display, bool dialogProgram = true);
  ~RealProgram();
  RealProgram(const RealProgram&) = delete;
  RealProgram& operator=(const RealProgram&) = delete;

  const std::filesystem::path& Folder() const { return folder_.Path(); }
  void Start(const Options& options);
  // Waits until the program's error output holds `text`; false after `seconds`.
  bool WaitForOutput(const std::string& text, double seconds);
  // Waits until the file exists in the program's folder; false after `seconds`.
  bool WaitForFile(const std::string& name, double seconds);
  // Types keys (xdotool names, one key-down each) into the game's window, each once the game
  // listens for it; returns once the game has taken the last.
  bool Keys(const std::vector<std::string>& keys);
  // The close box: the window manager's request to close the window (WM_DELETE_WINDOW).
  bool CloseWindow();
  // Another client destroys the window, as `xdotool windowclose` does: no request, it is gone.
  bool DestroyWindow();
  // The child's wait status once it has ended; nothing after `seconds` (it is then killed).
  std::optional<int> WaitForExit(double seconds);
  std::string Output() const;  // everything the program wrote to its error output
  // The boxes the program showed, from its error output, in order.
  std::vector<BoxLine> BoxLines() const;
  // The captions of the boxes found on the display and closed with Enter, in order.
  std::vector<std::string> AnsweredBoxes() const;
  // Whether the program's boxes can appear at all: zenity's, or SDL's where the server has the
  // fonts it needs.
  bool BoxesDrawn() const { return boxesDrawn_; }

 private:
  bool FindWindow();
  static std::vector<BoxLine> BoxLinesOf(const std::string& output);

  const VirtualDisplay& display_;
  const bool dialogProgram_;
  const bool boxesDrawn_;
  TempFolder folder_;
  TempFolder homes_;  // XDG_CONFIG_HOME and XDG_DATA_HOME, kept out of the program's folder
  std::filesystem::path output_;
  pid_t child_ = -1;
  unsigned long window_ = 0;
  std::unique_ptr<BoxAnswerer> boxes_;
  std::unique_ptr<KeyTraceReader> keyTrace_;
};

}  // namespace tripfield::testing
