#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/support/wave_writer.h"

namespace tripfield::testing {

// A speech-dispatcher daemon of the test's own, on a socket in a private folder, with one
// output module. The recorder writes each message it is given to a file instead of speaking
// it, and the voice settings it was given with it to another, then goes on "speaking" for as long
// as the hold file exists and the message is not released by its number (its line in that file,
// from 1); eSpeak NG speaks as on a player's desktop. Stopped with the object.
class SpeechdDaemon {
 public:
  enum class Module { Recorder, EspeakNg };
  // Where the daemon's audio goes: libao's null output, which takes samples as fast as they
  // come (a message ends once synthesised), or the null sink of a private PulseAudio server,
  // which takes them in real time as a sound card would.
  enum class Output { Null, PacedNull };

  // What the daemon logs: its errors, or also every command a client sends (LogLevel 5), for
  // Received.
  enum class Log { Errors, Protocol };

  struct Said {
    std::int64_t startedNs;  // CLOCK_REALTIME when the module began the message
    std::string text;
  };
  // The voice the recorder was given for one message, in the module's own terms: rate, pitch
  // and volume as speech-dispatcher's -100..100, the voice of its list that the daemon chose and
  // the language's name in its list (or the language itself when the list has none).
  struct Voice {
    int rate = 0;
    int pitch = 0;
    int volume = 0;
    std::string voice;
    std::string language;
    bool operator==(const Voice&) const = default;
  };

  explicit SpeechdDaemon(Module module = Module::Recorder, Output output = Output::Null,
                         Log log = Log::Errors);
  ~SpeechdDaemon();
  SpeechdDaemon(const SpeechdDaemon&) = delete;
  SpeechdDaemon& operator=(const SpeechdDaemon&) = delete;

  bool Ok() const { return ok_; }
  // What the daemon wrote to its error output, to say why it did not start.
  std::string Errors() const;
  // The value of SPEECHD_ADDRESS that reaches this daemon.
  std::string Address() const;
  // Sets SPEECHD_ADDRESS in this process, so that the library opens this daemon.
  void Use() const;
  void Stop();
  // A new daemon process on the same socket, after Stop.
  bool Restart();
  // SIGSTOP and SIGCONT: a daemon that keeps its connections and answers nothing.
  void Freeze();
  void Thaw();

  // While held, a message is spoken until Release (the recorder only).
  void Hold();
  void Release();
  // Ends one held message, begun or still to come.
  void ReleaseMessage(std::size_t number);

  // The size of the file of messages begun: it grows with each message.
  std::uintmax_t SpokenSize() const;
  // What the recorder was given.
  std::vector<Said> Spoken() const;
  std::vector<std::string> SpokenTexts() const;
  // The voice of each message begun, in the order of Spoken().
  std::vector<Voice> SpokenVoices() const;
  // Waits until `count` messages have begun; false after `seconds`.
  bool WaitForSpoken(std::size_t count, double seconds) const;
  // Waits until the message begun last is `text`; false after `seconds`.
  bool WaitForLast(const std::string& text, double seconds) const;
  // With Log::Protocol: what clients asked the daemon to say or cancel, in order, as
  // "SPEAK text" and "CANCEL", and the voice they chose, as "SET RATE 30"; the rest of the
  // settings and the questions are left out.
  std::vector<std::string> Received() const;

 private:
  static bool WaitUntil(const std::function<bool()>& done, double seconds);
  bool StartDaemon();

  TempFolder folder_;
  std::map<std::string, std::string> env_;
  std::optional<ChildProcess> pulse_;
  std::optional<ChildProcess> daemon_;
  bool ok_ = false;
};

}  // namespace tripfield::testing
