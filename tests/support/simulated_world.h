#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/simulated/simulated_platform.h"
#include "sound/engine/form1.h"
#include "sound/simulated/simulated_device.h"
#include "tests/support/speechd_pacer.h"
#include "tests/support/wave_writer.h"

namespace tripfield::testing {

// One thing the player heard begin or end.
struct Heard {
  enum class Kind { Started, Stopped } kind;
  double time;  // seconds since the world began
  std::string file;
  std::int16_t slot;
  std::int32_t volume;
  bool looping;
  std::int32_t pan;        // hundredths of a decibel, negative to the left
  std::int32_t frequency;  // samples per second
  std::string path;        // the file the samples came from, which a phrase's pieces share
};

// The simulated machine of a scenario: a folder of short sounds beside the program, the
// virtual clock, the platform with its scheduled keys, the sound device, and the transcript of
// everything heard. Times are seconds since the world began.
class SimulatedWorld {
 public:
  SimulatedWorld();
  ~SimulatedWorld();
  SimulatedWorld(const SimulatedWorld&) = delete;
  SimulatedWorld& operator=(const SimulatedWorld&) = delete;

  // Wave files in the program's folder, each lasting `seconds`.
  SimulatedWorld& Sound(const std::string& file, double seconds);
  SimulatedWorld& Sounds(std::initializer_list<std::string> files, double seconds);

  // A key pressed at a time, or when the program next waits for a key with nothing else to do.
  SimulatedWorld& KeyAt(double time, std::int16_t keyCode, std::int16_t shift = 0);
  SimulatedWorld& KeyAtNextWait(std::int16_t keyCode, std::int16_t shift = 0);
  SimulatedWorld& KeysAtNextWaits(std::initializer_list<std::int16_t> keyCodes);
  SimulatedWorld& CloseAt(double time);

  // Which engine's slot table names the slots in the transcript.
  void Listen(Form1& form1);

  double Now() const { return clock.Now() - start_; }
  const std::vector<Heard>& Transcript() const { return heard_; }
  // The files started, in order; from a mark on, when one is given.
  std::vector<std::string> Started(std::size_t from = 0) const;
  std::size_t Mark() const { return heard_.size(); }
  // The first start of a file at or after a mark, or null.
  const Heard* FirstStart(const std::string& file, std::size_t from = 0) const;
  // The transcript as lines such as "2.000 start title.wav slot 5 volume 0".
  std::string Text() const;
  const std::vector<SimulatedPlatform::MessageRecord>& Boxes() const { return platform.Messages(); }

  TempFolder folder;
  VirtualClock clock;
  SimulatedPlatform platform{clock};
  SimulatedDevice device{clock};

 private:
  std::unique_ptr<SpeechdPacer> pacer_;  // before `speakers`, which may be it

 public:
  // The device the program is given: the simulated one, or speech-dispatcher in front of it
  // when the stories run on that voice. The transcript is the same either way.
  AudioDevice& speakers;

 private:
  // `file`, when not empty, is what was heard in place of the buffer's own recording.
  void Record(SimulatedDevice::Event event, BufferRef buffer, const std::string& file = {});

  double start_;
  Form1* form1_ = nullptr;
  std::vector<Heard> heard_;
};

}  // namespace tripfield::testing
