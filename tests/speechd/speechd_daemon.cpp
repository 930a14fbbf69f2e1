#include "tests/speechd/speechd_daemon.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace tripfield::testing {

namespace {

constexpr const char* ModuleFolder = "/usr/lib/speech-dispatcher-modules";

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

}  // namespace

SpeechdDaemon::SpeechdDaemon() {
  const std::filesystem::path root = folder_.Path();
  std::filesystem::create_directories(root / "config" / "modules");
  std::filesystem::create_directories(root / "log");
  std::filesystem::create_directories(root / "run");
  std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
  WriteText(root / "config" / "speechd.conf",
            "LogLevel 1\n"
            "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n"
            "DefaultModule recorder\n"
            "LanguageDefaultModule \"en\" \"recorder\"\n"
            // The module plays nothing itself, but must open an output: libao has a null one.
            "AudioOutputMethod \"libao\"\n");
  // The module runs this through the shell with $DATA quoted for single quotes. The time is
  // written first, as the message begins.
  const std::string spoken = (root / "spoken.txt").string();
  const std::string hold = (root / "hold").string();
  WriteText(root / "config" / "modules" / "recorder.conf",
            "GenericExecuteSynth \"printf '%s %s\\\\n' $(date +%s%N) \\'$DATA\\' >> " + spoken +
                "; while [ -e " + hold +
                " ]; do sleep 0.005; done\"\n"
                "GenericDelimiters \"|\"\n"
                "AddVoice \"en\" \"MALE1\" \"en\"\n"
                "GenericLanguage \"en\" \"en\" \"utf-8\"\n");
  const std::string socket = (root / "run" / "speechd.sock").string();
  daemon_.emplace(
      std::vector<std::string>{"speech-dispatcher", "--run-single", "--timeout", "0",
                               "--config-dir", (root / "config").string(), "--module-dir",
                               ModuleFolder, "--communication-method", "unix_socket",
                               "--socket-path", socket, "--log-dir", (root / "log").string(),
                               "--pid-file", (root / "run" / "speechd.pid").string()},
      std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", (root / "run").string()}},
      (root / "daemon.err").string());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (daemon_->Started() && std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(socket)) {
      ok_ = true;
      break;
    }
    if (daemon_->WaitFor(std::chrono::milliseconds(10))) break;
  }
}

SpeechdDaemon::~SpeechdDaemon() {
  Release();
  Stop();
}

std::string SpeechdDaemon::Errors() const {
  std::ifstream in(folder_.Path() / "daemon.err");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string SpeechdDaemon::Address() const {
  return "unix_socket:" + (folder_.Path() / "run" / "speechd.sock").string();
}

void SpeechdDaemon::Use() const {
  setenv("SPEECHD_ADDRESS", Address().c_str(), 1);
}

void SpeechdDaemon::Stop() {
  if (daemon_) daemon_->Terminate();
  daemon_.reset();
}

void SpeechdDaemon::Hold() {
  WriteText(folder_.Path() / "hold", "");
}

void SpeechdDaemon::Release() {
  std::error_code ignored;
  std::filesystem::remove(folder_.Path() / "hold", ignored);
}

std::vector<SpeechdDaemon::Said> SpeechdDaemon::Spoken() const {
  std::vector<Said> said;
  std::ifstream in(folder_.Path() / "spoken.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Said one{};
    fields >> one.startedNs;
    std::getline(fields >> std::ws, one.text);
    said.push_back(std::move(one));
  }
  return said;
}

std::vector<std::string> SpeechdDaemon::SpokenTexts() const {
  std::vector<std::string> texts;
  for (Said& said : Spoken())
    texts.push_back(std::move(said.text));
  return texts;
}

bool SpeechdDaemon::WaitForSpoken(std::size_t count, double seconds) const {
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

bool SpeechdDaemon::WaitUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace tripfield::testing
