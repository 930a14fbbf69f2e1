#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assets/pack_texts.h"
#include "platform/simulated/virtual_clock.h"
#include "sound/device/forwarding_device.h"
#include "sound/simulated/simulated_device.h"
#include "sound/speechd/speechd_device.h"

namespace tripfield::testing {

// The device a story's program talks to when the stories run on speech-dispatcher
// (TRIPFIELD_TEST_SPEECH=dispatcher): SpeechdDevice in front of the simulated device, speaking
// to a daemon of this process's own. The pack's spoken recordings in the story's folder are
// listed with texts ("said NAME"), so the daemon speaks them.
//
// The daemon's module holds every message it begins until it is released by number. Before
// each call, and before the virtual clock moves, the pacer waits (on the real clock) until the
// daemon is settled: every message it was released from has reported its end, and the word at
// the head of the queue has begun. A message begun is released when the virtual clock reaches
// its start plus its recording's length. So the program sees the daemon's own BEGIN and END on
// the virtual clock, whatever the real one does. Its words are spoken one after another, as the
// daemon speaks them.
//
// A phrase (a number said as one message) is heard in the transcript as its recordings would
// be: each starts when the one before would have ended, and a stop cuts the one being said and
// starts and stops at once those still to come, as the game plays the rest of a number after
// Alt.
class SpeechdPacer : public ForwardingDevice {
 public:
  // Told when a spoken buffer starts or is stopped, as the simulated device tells of the others;
  // `file`, when not empty, is the recording heard in place of the buffer's own (a phrase's).
  using Recorder = std::function<void(SimulatedDevice::Event, BufferRef, const std::string& file)>;

  // Whether this run is the stories' run on speech-dispatcher.
  static bool Chosen();

  SpeechdPacer(VirtualClock& clock, SimulatedDevice& device, Recorder record);
  ~SpeechdPacer() override;
  SpeechdPacer(const SpeechdPacer&) = delete;
  SpeechdPacer& operator=(const SpeechdPacer&) = delete;

  // A recording written into the world: a spoken one is listed with its text at once, so that
  // the list is in the folder before the program starts.
  void Recorded(const std::filesystem::path& file);
  // When the message being spoken is to end, if one is.
  std::optional<double> NextEndTime();
  // Fails the test when a word was played from its file, and unless the daemon spoke the started
  // words' texts in their order, each once. A word stopped before the daemon began it may be
  // missing; every word that played to its end must be there.
  void CheckSpoken();

  BufferRef CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                      const BufferDesc& desc, const WaveFormat& format) override;
  BufferRef CreatePhraseBuffer(DeviceRef device, const std::vector<std::string>& paths,
                               const BufferDesc& desc, const WaveFormat& format) override;
  using ForwardingDevice::Release;
  void Release(BufferRef buffer) override;
  bool Play(BufferRef buffer, std::uint32_t flags) override;
  bool Stop(BufferRef buffer) override;

  struct Word {
    std::string text;
    bool stopped = false;
    bool ended = false;  // its end was reported
  };
  // Whether `said`, the texts the daemon began, fits `started` as CheckSpoken says.
  static bool SpokenInOrder(const std::vector<Word>& started, const std::vector<std::string>& said);

 private:
  struct Piece {
    std::string file;
    double offset;  // seconds from the phrase's start
  };
  struct Phrase {
    std::uint32_t buffer;
    const std::vector<Piece>* pieces;
    std::size_t next = 1;           // the first piece not yet heard
    std::optional<double> started;  // when the daemon began it
  };

  void Settle();
  void BeforeEachCall() override { Settle(); }
  // Reads the messages the daemon began since last time.
  void Look();
  // Notes the words whose end was reported; answers how many are still being spoken.
  std::size_t Refresh();
  // Lists a file when it is one of the pack's spoken recordings; WriteList writes the folder's
  // list. ListFolder adds, once, the folder's recordings not yet listed.
  bool List(const std::filesystem::path& file);
  void WriteList(const std::filesystem::path& folder);
  void ListFolder(const std::filesystem::path& folder);
  // A call that may stop the buffer's word: the transcript and the daemon's queue follow.
  template <typename Call>
  auto Silencing(BufferRef buffer, Call call);
  // Hears the phrase's pieces whose time has come; all of them once `ended`.
  void HearPieces(bool ended);
  // The phrase is stopped: the piece being said is cut, the rest start and stop at once.
  void CutPhrase();

  VirtualClock& clock_;
  SimulatedDevice& device_;
  Recorder record_;
  std::unique_ptr<SpeechdDevice> speechd_;
  std::map<std::filesystem::path, std::map<std::string, PackText>> lists_;  // by folder, name
  std::set<std::filesystem::path> scanned_;
  std::map<std::string, double> seconds_;  // each text's recording length
  std::vector<Word> started_;
  std::map<std::uint32_t, std::size_t> speaking_;        // buffer id -> its word in started_
  std::map<std::uint32_t, std::vector<Piece>> phrases_;  // phrase buffers, by id
  std::optional<Phrase> phrase_;                         // the phrase being said
  std::vector<std::string> fromFiles_;                   // words played from their files instead
  std::vector<std::string> said_;                        // the texts the daemon began, in order
  std::uintmax_t spokenSize_ = 0;
  std::size_t first_ = 0;     // messages begun before this pacer
  std::size_t begun_ = 0;     // messages begun, counted from the daemon's start
  std::size_t released_ = 0;  // messages released or cancelled: the rest is the one held
  double heldEnd_ = 0;
  bool awaitingEnd_ = false;
  std::size_t speakingAtRelease_ = 0;
  bool stuck_ = false;
};

}  // namespace tripfield::testing
