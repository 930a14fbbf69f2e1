/*
 * Runs the built game as a child process on its own Xvfb server and drives it from outside, as a
 * player and a desktop would. The display comes first, since its number goes into the game's
 * environment. Starting the game then makes a box answerer and a key trace reader and forks. The
 * child's error output goes to one file, from which the box lines, the awaited texts and the key
 * trace are read. Typing keys needs a started game and shares a keyboard lock with the box
 * answerer, so neither takes the focus from the other. Waiting for the exit reaps the child, by
 * force if it is late.
 */
#include "tests/faults/real_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "platform/sdl/dialog_program.h"
#include "tests/e2e/child_process.h"
#include "tests/faults/x_display.h"
#include "tests/support/text_file.h"

#if !defined(TRIPFIELD_BINARY) || !defined(TRIPFIELD_LSAN_SUPPRESSIONS)
#error "TRIPFIELD_BINARY names the built game, TRIPFIELD_LSAN_SUPPRESSIONS its leak suppressions"
#endif

namespace tripfield::testing {

namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;

// Every caption the program gives its boxes.
const std::set<std::string> BoxCaptions = {"Error! ", "Tripfield", "Error in form1.playsound("};

void Pause(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Runs a shell command with the display set; its first line of output.
std::string FirstLine(const std::string& command) {
  // Stays empty when the command cannot be run or prints nothing; FindWindow turns that into
  // window 0, not found.
  std::string line;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    if (std::fgets(buffer, sizeof buffer, pipe) != nullptr) line = buffer;
    pclose(pipe);
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.pop_back();
  return line;
}

}  // namespace

VirtualDisplay::VirtualDisplay(Fonts fonts) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  server_ = fork();
  if (server_ == 0) {
    close(pipeEnds[0]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    // The write end stays open across exec, so the server can be told its number and write to it.
    const std::string fd = std::to_string(pipeEnds[1]);
    // An empty font path leaves the server its built-in "fixed" and "cursor" only.
    const std::string fontPath = emptyFontPath_.Path().string();
    const char* fontPathFlag =
        fonts == Fonts::BuiltInOnly ? "-fp" : nullptr;  // ends the list if not
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-ac", "-nolisten", "tcp", "-screen", "0",
           "640x480x24", fontPathFlag, fontPath.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's copy closed, a server that dies early ends the read below; otherwise it
  // would block for good. The name then stays empty. A server that writes "5" and a newline gives
  // ":5".
  close(pipeEnds[1]);
  // The server writes its display number when it is ready for clients.
  std::string number;
  char c = 0;
  while (server_ > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(pipeEnds[0]);
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  // A failed fork leaves -1 here, and kill with -1 would signal every process the test may signal.
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

RealProgram::RealProgram(const VirtualDisplay& display, bool dialogProgram)
    : display_(display),
      dialogProgram_(dialogProgram),
      boxesDrawn_((dialogProgram && !FindDialogProgram().empty()) ||
                  ServerHasBoxFonts(display.Name())) {
  // Lies beside the game's folder, not in it: /tmp/abc gives /tmp/abc.err. The destructor
  // therefore removes it by name.
  output_ = folder_.Path().parent_path() / (folder_.Path().filename().string() + ".err");
  fs::copy_file(TRIPFIELD_BINARY, folder_.Path() / "tripfield");
}

RealProgram::~RealProgram() {
  // Zero seconds still looks once, then kills a game that is running.
  if (child_ > 0) WaitForExit(0);
  std::error_code ignored;
  fs::remove(output_, ignored);
}

void RealProgram::Start(const Options& options) {
  const std::string binary = (folder_.Path() / "tripfield").string();
  const std::string output = output_.string();
  std::map<std::string, std::string> named;
  for (const std::string& entry : options.environment) {
    const std::size_t equals = entry.find('=');
    // Splits at the first equals sign, so "A=b=c" sets A to "b=c"; of two entries with one name
    // the later wins.
    named[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  std::vector<std::string> environment;
  for (const auto& [name, value] : WithOwnUserFolders(named, homes_.Path()))
    environment.push_back(name + "=" + value);
  // The child puts the entries in order, so those added from here on override the caller's of the
  // same name.
  environment.push_back("DISPLAY=" + display_.Name());
  environment.push_back(std::string(KeyTraceVariable) + "=" + KeyTraceValue);
  // The game is started by its full path, so an empty PATH does not hinder execv.
  if (!dialogProgram_) environment.push_back("PATH=");
  // SDL's boxes are said through speech-dispatcher: without a daemon of the test's own, the
  // library must not start the user's (libspeechd runs SPEECHD_CMD to do so).
  environment.push_back("SPEECHD_CMD=/bin/false");
  // A sanitized build checks for leaks at exit; libraries below SDL leave some of their own.
  environment.push_back(std::string("LSAN_OPTIONS=suppressions=") + TRIPFIELD_LSAN_SUPPRESSIONS);
  boxes_ = std::make_unique<BoxAnswerer>(display_.Name(), BoxCaptions);
  keyTrace_ = std::make_unique<KeyTraceReader>(output_);
  child_ = fork();
  // A failed fork returns here too, with -1, and WaitForExit then reports no status.
  if (child_ != 0) return;
  // putenv keeps the pointer instead of copying, so these strings must stay unchanged until execv.
  for (const std::string& entry : environment)
    putenv(const_cast<char*>(entry.c_str()));
  // Opened before the user is changed, so the game can write here even when it runs as nobody.
  const int err = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  dup2(err, STDERR_FILENO);
  const int devNull = open("/dev/null", O_RDWR);
  dup2(devNull, STDIN_FILENO);
  dup2(devNull, STDOUT_FILENO);
  if (options.fileSizeLimit >= 0) {
    const auto bytes = static_cast<rlim_t>(options.fileSizeLimit);
    // Soft and hard limit are equal, so an ordinary user cannot raise it again. It holds for every
    // file the game writes, the error output included.
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The group goes first: once the user is no longer root, setgid would be refused. Status 126
  // tells this failure from 127, a failed exec.
  if (options.asNobody && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) _exit(126);
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& argument : options.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(binary.c_str(), argv.data());
  _exit(127);
}

std::string RealProgram::Output() const {
  return ReadText(output_);
}

std::vector<BoxLine> RealProgram::BoxLines() const {
  return BoxLinesOf(Output());
}

std::vector<BoxLine> RealProgram::BoxLinesOf(const std::string& output) {
  std::vector<BoxLine> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    for (const std::string& caption : BoxCaptions) {
      // The line "Error! : Error opening file X" gives the caption "Error! ", seven characters
      // with its space, and the text from position 9. No caption with its colon begins another, so
      // a line yields at most one entry.
      if (line.rfind(caption + ": ", 0) == 0) {
        lines.push_back({caption, line.substr(caption.size() + 2)});
      }
    }
  }
  return lines;
}

std::vector<std::string> RealProgram::AnsweredBoxes() const {
  return boxes_ ? boxes_->Answered() : std::vector<std::string>{};
}

bool RealProgram::WaitForOutput(const std::string& text, double seconds) {
  // Only the pauses are counted, so the real wait is somewhat longer. 0.1 seconds gives two looks,
  // 0 none.
  for (double waited = 0; waited < seconds; waited += 0.05) {
    if (Output().find(text) != std::string::npos) return true;
    Pause(0.05);
  }
  return false;
}

bool RealProgram::WaitForFile(const std::string& name, double seconds) {
  for (double waited = 0; waited < seconds; waited += 0.05) {
    if (fs::exists(folder_.Path() / name)) return true;
    Pause(0.05);
  }
  return false;
}

bool RealProgram::FindWindow() {
  // The id is kept once found; a failed search leaves 0, so the next call searches again.
  if (window_ != 0) return true;
  const std::string id = FirstLine("DISPLAY=" + display_.Name() +
                                   " timeout 20 xdotool search --sync --name 'Orlo Tripfield'");
  window_ = std::strtoul(id.c_str(), nullptr, 10);
  return window_ != 0;
}

// A box is modal, so the game listens only once every box it showed is closed: a key typed
// earlier would land on a box (GTK's take the focus when they map) or be thrown away.
bool RealProgram::Keys(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (!keyTrace_ || !keyTrace_->WaitUntilListening(30) || !FindWindow()) return false;
    // A box may have taken the focus since the last key: each key gets it back first.
    const std::string xdotool = "DISPLAY=" + display_.Name() +
                                " timeout 20 xdotool windowfocus --sync " +
                                std::to_string(window_) + " key " + key;
    {
      std::lock_guard lock(boxes_->Keyboard());
      if (std::system(xdotool.c_str()) != 0) return false;
    }
    // Waits with the lock released, so the answerer can press Enter on a box this key brings up.
    if (!keyTrace_->Typed(20)) return false;
  }
  return true;
}

bool RealProgram::CloseWindow() {
  if (!FindWindow()) return false;
  Display* x = OpenDisplay(display_.Name());
  if (x == nullptr) return false;
  XEvent event{};
  // This is the request a window manager sends for the close box; the game may handle it as it
  // likes, whereas DestroyWindow takes the window away without asking.
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the window. A nonzero result
  // means it was sent, not that the game acted on it.
  const Status sent = XSendEvent(x, window_, False, NoEventMask, &event);
  XFlush(x);
  XCloseDisplay(x);
  return sent != 0;
}

bool RealProgram::DestroyWindow() {
  if (!FindWindow()) return false;
  const std::string xdotool =
      "DISPLAY=" + display_.Name() + " timeout 20 xdotool windowclose " + std::to_string(window_);
  return std::system(xdotool.c_str()) == 0;
}

std::optional<int> RealProgram::WaitForExit(double seconds) {
  if (child_ <= 0) return std::nullopt;
  for (double waited = 0;; waited += 0.05) {
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {
      child_ = -1;
      // This is the raw wait status, to be read with WIFEXITED and WEXITSTATUS: exit code 1
      // arrives as 256.
      return status;
    }
    if (waited >= seconds) break;
    Pause(0.05);
  }
  kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
  // Forgetting the reaped id keeps a later call from signalling another process that was given the
  // same number.
  child_ = -1;
  return std::nullopt;
}

}  // namespace tripfield::testing
