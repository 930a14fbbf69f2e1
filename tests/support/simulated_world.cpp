/*
 * Ties a simulated clock, device and platform together and keeps a transcript of what was heard.
 * Sounds, keys and the closing of the window are set up first; as the program then plays, device
 * and pacer events go through Record into heard_, which Started, FirstStart and Text read. When
 * SpeechdPacer::Chosen() holds, a pacer stands between the program and the device and reports
 * events of its own.
 */
#include "tests/support/simulated_world.h"

#include <cstdio>
#include <sstream>

namespace tripfield::testing {

// `speakers` is bound to the pacer or the device according to pacer_, so pacer_ must be
// initialised before it.
SimulatedWorld::SimulatedWorld()
    : pacer_(SpeechdPacer::Chosen()
                 ? std::make_unique<SpeechdPacer>(
                       clock, device,
                       [this](SimulatedDevice::Event event, BufferRef buffer,
                              const std::string& file) { Record(event, buffer, file); })
                 : nullptr),
      speakers(pacer_ ? static_cast<AudioDevice&>(*pacer_) : device),
      start_(clock.Now()) {
  platform.SetExecutableFolder(folder.Path().string());
  // The next wake is the earlier of the two ends: with the device at 2.0 and the pacer at 1.5 it
  // is 1.5. It is empty when neither has an end to come.
  platform.SetWakeSource([this] {
    std::optional<double> next = device.NextEndTime();
    if (pacer_) {
      const std::optional<double> spoken = pacer_->NextEndTime();
      if (spoken && (!next || *spoken < *next)) next = spoken;
    }
    return next;
  });
  device.SetObserver([this](SimulatedDevice::Event event, BufferRef buffer,
                            const SimulatedDevice::BufferView&) { Record(event, buffer); });
}

SimulatedWorld::~SimulatedWorld() {
  // Done in the destructor's body, while the members the pacer works with are still alive.
  if (pacer_) pacer_->CheckSpoken();
}

void SimulatedWorld::Record(SimulatedDevice::Event event, BufferRef buffer,
                            const std::string& file) {
  const std::optional<SimulatedDevice::BufferView> view = device.View(buffer);
  // A buffer the device has no view of leaves no entry in the transcript.
  if (!view) return;
  // Slot 0 also stands for a buffer found in no slot, or for no form to look in. If several slots
  // hold the buffer, the last one wins.
  std::int16_t slot = 0;
  if (form1_ != nullptr) {
    for (std::size_t i = 0; i < form1_->state.SlotBuffer.size(); ++i) {
      if (form1_->state.SlotBuffer[i] == buffer) slot = static_cast<std::int16_t>(i);
    }
  }
  // The device's observer passes no file name, so the name comes from the buffer's path; a name
  // given by the pacer takes precedence.
  heard_.push_back(
      Heard{event == SimulatedDevice::Event::Started ? Heard::Kind::Started : Heard::Kind::Stopped,
            Now(), file.empty() ? std::filesystem::path(view->path).filename().string() : file,
            slot, view->volume, view->looping, view->pan, view->frequency, view->path});
}

SimulatedWorld& SimulatedWorld::Sound(const std::string& file, double seconds) {
  WriteTone(folder.Path() / file, {.seconds = seconds});
  if (pacer_) pacer_->Recorded(folder.Path() / file);
  return *this;
}

SimulatedWorld& SimulatedWorld::Sounds(std::initializer_list<std::string> files, double seconds) {
  for (const std::string& file : files)
    Sound(file, seconds);
  return *this;
}

SimulatedWorld& SimulatedWorld::KeyAt(double time, std::int16_t keyCode, std::int16_t shift) {
  // Story times count from the clock's reading at construction, so 2.5 means start_ + 2.5 to the
  // platform.
  platform.PressKeyAt(start_ + time, keyCode, shift);
  return *this;
}

SimulatedWorld& SimulatedWorld::KeyAtNextWait(std::int16_t keyCode, std::int16_t shift) {
  platform.PressKeyAtNextInputWait(keyCode, shift);
  return *this;
}

SimulatedWorld& SimulatedWorld::KeysAtNextWaits(std::initializer_list<std::int16_t> keyCodes) {
  for (std::int16_t key : keyCodes)
    KeyAtNextWait(key);
  return *this;
}

SimulatedWorld& SimulatedWorld::CloseAt(double time) {
  platform.CloseWindowAt(start_ + time);
  return *this;
}

void SimulatedWorld::Listen(Form1& form1) {
  // Events recorded before this call get slot 0.
  form1_ = &form1;
}

std::vector<std::string> SimulatedWorld::Started(std::size_t from) const {
  std::vector<std::string> files;
  for (std::size_t i = from; i < heard_.size(); ++i) {
    if (heard_[i].kind == Heard::Kind::Started) files.push_back(heard_[i].file);
  }
  return files;
}

const Heard* SimulatedWorld::FirstStart(const std::string& file, std::size_t from) const {
  for (std::size_t i = from; i < heard_.size(); ++i) {
    // The result points at the entry inside heard_, not at a copy.
    if (heard_[i].kind == Heard::Kind::Started && heard_[i].file == file) return &heard_[i];
  }
  return nullptr;
}

std::string SimulatedWorld::Text() const {
  std::ostringstream out;
  for (const Heard& h : heard_) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", h.time);
    out << time << (h.kind == Heard::Kind::Started ? " start " : " stop ") << h.file << " slot "
        << h.slot << " volume " << h.volume << (h.looping ? " looping" : "") << "\n";
  }
  // Message boxes are listed after all the sounds, so their place in the text says nothing about
  // when they appeared.
  for (const auto& box : platform.Messages()) {
    out << "box \"" << box.text << "\" \"" << box.caption << "\"\n";
  }
  return out.str();
}

}  // namespace tripfield::testing
