/*
 * Runs a real speech-dispatcher with a configuration, home and socket of its own in a temporary
 * folder, and tells tests what it was asked to speak. The constructor writes the configuration,
 * starts PulseAudio first if that output is wanted, then the daemon. With the recorder module, a
 * shell command adds each message to text files, which the Spoken methods and the waits read
 * afresh on every call. Hold, Release and ReleaseMessage steer that command through files that
 * exist or do not; Received reads the daemon's log instead.
 */
#include "tests/speechd/speechd_daemon.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/text_file.h"

namespace tripfield::testing {

namespace {

constexpr const char* ModuleFolder = "/usr/lib/speech-dispatcher-modules";

// The temporary stream closes within the statement, so the text is on disk before any process that
// reads it is started.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

// Waits until `path` exists while `process` runs; false after 20 seconds or when it ended.
bool WaitForSocket(ChildProcess& process, const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (process.Started() && std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(path)) return true;
    // Serves as the pause between two looks and as the check for an early end, so a process that
    // fails at once does not cost the full 20 seconds.
    if (process.WaitFor(std::chrono::milliseconds(10))) break;
  }
  return false;
}

}  // namespace

SpeechdDaemon::SpeechdDaemon(Module module, Output output, Log log) {
  const std::filesystem::path root = folder_.Path();
  std::filesystem::create_directories(root / "config" / "modules");
  std::filesystem::create_directories(root / "log");
  std::filesystem::create_directories(root / "run");
  std::filesystem::create_directories(root / "home");
  // This becomes XDG_RUNTIME_DIR, which is meant to be open to its owner alone.
  std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
  // Names the module, its configuration file and the default module alike, as the lines below must
  // agree: AddModule "recorder" "sd_generic" "recorder.conf".
  const std::string name = module == Module::Recorder ? "recorder" : "espeak-ng";
  const std::string binary = module == Module::Recorder ? "sd_generic" : "sd_espeak-ng";
  // Neither output may reach a sound card: libao's null output is chosen in the daemon's own
  // home, and the PulseAudio server has only its null sink.
  std::string conf = log == Log::Protocol ? "LogLevel 5\n" : "LogLevel 1\n";
  conf += "AddModule \"" + name + "\" \"" + binary + "\" \"" + name + ".conf\"\n";
  conf += "DefaultModule " + name + "\n";
  conf += "LanguageDefaultModule \"en\" \"" + name + "\"\n";
  conf +=
      std::string("AudioOutputMethod \"") + (output == Output::Null ? "libao" : "pulse") + "\"\n";
  WriteText(root / "config" / "speechd.conf", conf);
  WriteText(root / "home" / ".libao", "default_driver=null\nquiet\n");
  if (module == Module::EspeakNg) {
    WriteText(root / "config" / "modules" / "espeak-ng.conf", "EspeakIndexing 1\n");
  } else {
    // The module runs this through the shell with $DATA quoted for single quotes. The voice is
    // written first, so that it is there once the message is; then the time, as the message
    // begins; the message's number is its line in the file. The module puts the settings in
    // for the $ names; forced to integers they are the daemon's own values.
    const std::string voices = (root / "voices.txt").string();
    const std::string spoken = (root / "spoken.txt").string();
    // While this file exists, the command of each message keeps running, and so the daemon takes
    // the message as still being spoken.
    const std::string hold = (root / "hold").string();
    // The command adds the message's number: the third one waits until "hold" is gone or
    // "released.3" is there.
    const std::string released = (root / "released.").string();
    // The command writes the voice, writes the message, counts the lines to learn its number n,
    // and then looks every 5 milliseconds whether it may end. With "|" as the delimiter, a text is
    // not cut at its full stops and stays one line.
    WriteText(root / "config" / "modules" / "recorder.conf",
              "GenericExecuteSynth \"printf '%s %s %s %s %s\\\\n' $RATE $PITCH $VOLUME "
              "\\'$VOICE\\' \\'$LANGUAGE\\' >> " +
                  voices + "; printf '%s %s\\\\n' $(date +%s%N) \\'$DATA\\' >> " + spoken +
                  "; n=$(wc -l < " + spoken + "); while [ -e " + hold + " ] && [ ! -e " + released +
                  "$n ]; do sleep 0.005; done\"\n"
                  "GenericDelimiters \"|\"\n"
                  "GenericRateForceInteger 1\n"
                  "GenericPitchForceInteger 1\n"
                  "GenericVolumeForceInteger 1\n"
                  "AddVoice \"en\" \"MALE1\" \"en\"\n"
                  "AddVoice \"en\" \"FEMALE1\" \"recorder-female\"\n"
                  "GenericLanguage \"en\" \"en\" \"utf-8\"\n");
  }
  env_ = {{"XDG_RUNTIME_DIR", (root / "run").string()}, {"HOME", (root / "home").string()}};
  if (output == Output::PacedNull) {
    const std::filesystem::path pulse = root / "pulse";
    std::filesystem::create_directories(pulse);
    std::filesystem::permissions(pulse, std::filesystem::perms::owner_all);
    // Has to run before the daemon, which is told of this server through PULSE_SERVER. It loads no
    // default script, just the null sink and the socket.
    pulse_.emplace(
        std::vector<std::string>{
            "pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
            "--log-target=stderr", "-L", "module-null-sink sink_name=silent", "-L",
            "module-native-protocol-unix auth-anonymous=1 socket=" + (pulse / "native").string()},
        std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", pulse.string()},
                                           {"HOME", (root / "home").string()}},
        (root / "pulse.err").string());
    // Gives up without starting the daemon; Errors then has what PulseAudio wrote.
    if (!WaitForSocket(*pulse_, pulse / "native")) return;
    env_["PULSE_SERVER"] = "unix:" + (pulse / "native").string();
  }
  ok_ = StartDaemon();
}

// Shared by the constructor and Restart. Folder and environment stay the same, so the recorder's
// files go on growing and message numbers continue after a restart.
bool SpeechdDaemon::StartDaemon() {
  const std::filesystem::path root = folder_.Path();
  // Address builds the same path for the clients; the two must agree.
  const std::string socket = (root / "run" / "speechd.sock").string();
  // A test killed before it could stop its daemon leaves no daemon behind for long: with no
  // client, the daemon ends itself.
  daemon_.emplace(
      std::vector<std::string>{"speech-dispatcher", "--run-single", "--timeout", "60",
                               "--config-dir", (root / "config").string(), "--module-dir",
                               ModuleFolder, "--communication-method", "unix_socket",
                               "--socket-path", socket, "--log-dir", (root / "log").string(),
                               "--pid-file", (root / "run" / "speechd.pid").string()},
      env_, (root / "daemon.err").string());
  return WaitForSocket(*daemon_, socket);
}

SpeechdDaemon::~SpeechdDaemon() {
  // A held message's command loops for as long as the file exists, so it is let go before the
  // daemon is stopped.
  Release();
  Stop();
}

std::string SpeechdDaemon::Errors() const {
  return ReadText(folder_.Path() / "pulse.err") + ReadText(folder_.Path() / "daemon.err");
}

std::string SpeechdDaemon::Address() const {
  return "unix_socket:" + (folder_.Path() / "run" / "speechd.sock").string();
}

void SpeechdDaemon::Use() const {
  // Changes the environment of the whole test process, replaces an earlier address, and stays set
  // when this object is gone.
  setenv("SPEECHD_ADDRESS", Address().c_str(), 1);
}

void SpeechdDaemon::Stop() {
  // A process halted by SIGSTOP does not act on SIGTERM until it is continued.
  Thaw();
  // The daemon goes before the sound server it plays to.
  daemon_.reset();
  pulse_.reset();
}

bool SpeechdDaemon::Restart() {
  daemon_.reset();
  std::error_code ignored;
  // A socket file left from the last run would make WaitForSocket succeed before the new daemon
  // listens. That there may be no such file is no error.
  std::filesystem::remove(folder_.Path() / "run" / "speechd.sock", ignored);
  ok_ = StartDaemon();
  return ok_;
}

void SpeechdDaemon::Freeze() {
  // The process keeps its connections open but answers nothing, as SIGSTOP cannot be caught or
  // ignored.
  if (daemon_) daemon_->Kill(SIGSTOP);
}

void SpeechdDaemon::Thaw() {
  if (daemon_) daemon_->Kill(SIGCONT);
}

void SpeechdDaemon::Hold() {
  WriteText(folder_.Path() / "hold", "");
}

void SpeechdDaemon::Release() {
  std::error_code ignored;
  std::filesystem::remove(folder_.Path() / "hold", ignored);
}

// Numbers count from 1 over all the messages since the object was made. The file may be written
// before its message arrives, which then does not wait at all.
void SpeechdDaemon::ReleaseMessage(std::size_t number) {
  WriteText(folder_.Path() / ("released." + std::to_string(number)), "");
}

std::uintmax_t SpeechdDaemon::SpokenSize() const {
  std::error_code missing;
  const std::uintmax_t size = std::filesystem::file_size(folder_.Path() / "spoken.txt", missing);
  // No file yet means that nothing has been spoken; file_size itself would return the largest
  // value.
  return missing ? 0 : size;
}

std::vector<SpeechdDaemon::Said> SpeechdDaemon::Spoken() const {
  std::vector<Said> said;
  std::ifstream in(folder_.Path() / "spoken.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Said one{};
    // A line is the start in nanoseconds, a space and the text. The rest of the line is taken
    // whole, so spaces within the text are kept.
    fields >> one.startedNs;
    std::getline(fields >> std::ws, one.text);
    said.push_back(std::move(one));
  }
  return said;
}

std::vector<SpeechdDaemon::Voice> SpeechdDaemon::SpokenVoices() const {
  std::vector<Voice> voices;
  std::ifstream in(folder_.Path() / "voices.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Voice one;
    // The fields are parted by spaces, so voice and language must be single words. Line i belongs
    // to message i of Spoken, since one command writes both.
    fields >> one.rate >> one.pitch >> one.volume >> one.voice >> one.language;
    voices.push_back(std::move(one));
  }
  return voices;
}

std::vector<std::string> SpeechdDaemon::SpokenTexts() const {
  std::vector<std::string> texts;
  for (Said& said : Spoken())
    texts.push_back(std::move(said.text));
  return texts;
}

bool SpeechdDaemon::WaitForSpoken(std::size_t count, double seconds) const {
  // Counts from the daemon's beginning, not from this call: to wait for one more message, pass the
  // number already spoken plus 1.
  return WaitUntil([&] { return Spoken().size() >= count; }, seconds);
}

bool SpeechdDaemon::WaitForLast(const std::string& text, double seconds) const {
  return WaitUntil(
      [&] {
        auto texts = SpokenTexts();
        return !texts.empty() && texts.back() == text;
      },
      seconds);
}

// Gives the client's commands in short form and in order, from a log that has them only with
// Log::Protocol. Commands other than speaking, cancelling and the six settings below are left out.
std::vector<std::string> SpeechdDaemon::Received() const {
  // A command's lines arrive as "[time] speechd:     FD:DATA:|LINE"; a message's text follows
  // its "speak" line, up to the line ".".
  std::vector<std::string> received;
  std::ifstream log(folder_.Path() / "log" / "speech-dispatcher.log");
  bool inText = false;
  for (std::string line; std::getline(log, line);) {
    const auto data = line.find(":DATA:|");
    if (data == std::string::npos) continue;
    // Skips the 7 characters of ":DATA:|".
    std::string text = line.substr(data + 7);
    // Lines of the protocol end in a carriage return and a line feed; getline took only the
    // second.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (inText) {
      if (text == ".") {
        inText = false;
      } else if (received.back() == "SPEAK") {
        // Only the first line of a text is added, as the entry is no longer a bare "SPEAK" after
        // it. The lines "speak", "Hello" and "." become "SPEAK Hello".
        received.back() += " " + text;
      }
    } else if (text == "speak" || text == "SPEAK") {
      received.push_back("SPEAK");
      inText = true;
    } else if (text.rfind("CANCEL", 0) == 0) {
      // Whatever follows the word, such as whose messages are cancelled, is dropped.
      received.push_back("CANCEL");
    } else {
      std::istringstream words(text);
      std::string set, who, what, value;
      // "SET SELF RATE 42" becomes "SET RATE 42"; the second word, whom it applies to, is read
      // only to get past it.
      words >> set >> who >> what;
      std::getline(words >> std::ws, value);
      for (const char* voice :
           {"RATE", "PITCH", "VOLUME", "LANGUAGE", "SYNTHESIS_VOICE", "OUTPUT_MODULE"}) {
        if ((set == "SET" || set == "set") && what == voice)
          received.push_back("SET " + what + " " + value);
      }
    }
  }
  return received;
}

bool SpeechdDaemon::WaitUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the time, so it is looked at once even with 0 seconds and still
  // counts if it came true during the last pause.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace tripfield::testing
