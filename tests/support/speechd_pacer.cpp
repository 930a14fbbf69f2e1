/*
 * Keeps a real speech daemon in step with the virtual clock and writes what it says into the
 * transcript. Play notes a word in started_ and speaking_, Look reads which messages the daemon
 * has begun, and Settle releases the held one once its recording's length has passed on the
 * virtual clock. Refresh then takes finished words out of speaking_. begun_ and released_ count
 * the daemon's messages across the whole process, and a message is held while begun_ is the
 * greater. Overrides settle before they act, so they decide on up-to-date state.
 */
#include "tests/support/speechd_pacer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "assets/pack_texts.h"
#include "platform/ascii_case.h"
#include "platform/file_replace.h"
#include "sound/speechd/speechd_voice.h"
#include "tests/speechd/speechd_daemon.h"

namespace tripfield::testing {

namespace {

// Longer than any wait of a loaded machine, short of CTest's own time limit.
constexpr auto SettleLimit = std::chrono::seconds(60);

// The names, in lower case, of the recordings the sound pack makes from text.
const std::set<std::string>& SpokenNames() {
  // Read once per process. The name is the first field of a line; on a blank line the extraction
  // fails, so front() is never called on an empty string.
  static const std::set<std::string> names = [] {
    std::set<std::string> found;
    std::ifstream table(TRIPFIELD_TEXT_TABLE);
    std::string line;
    while (std::getline(table, line)) {
      std::istringstream fields(line);
      std::string name;
      if (fields >> name && name.front() != '#') found.insert(AsciiLowercase(name));
    }
    return found;
  }();
  return names;
}

// Length from the header alone: 11025 frames at 22050 a second give 0.5. A file that cannot be
// opened counts as 0.
double Seconds(const std::filesystem::path& file) {
  SF_INFO info{};
  SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
  if (sound == nullptr) return 0;
  sf_close(sound);
  return info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0;
}

// One daemon for the process, held from the start: every message waits for its release.
SpeechdDaemon& Daemon() {
  // Both statics are set up on the first call only, so later pacers share this daemon and its
  // message numbers go on rising from one world to the next.
  static SpeechdDaemon daemon;
  static const bool ready = [] {
    daemon.Hold();
    daemon.Use();
    return true;
  }();
  (void)ready;
  return daemon;
}

}  // namespace

bool SpeechdPacer::Chosen() {
  const char* choice = std::getenv("TRIPFIELD_TEST_SPEECH");
  return choice != nullptr && std::string(choice) == "dispatcher";
}

SpeechdPacer::SpeechdPacer(VirtualClock& clock, SimulatedDevice& device, Recorder record)
    : ForwardingDevice(device), clock_(clock), device_(device), record_(std::move(record)) {
  SpeechdDaemon& daemon = Daemon();
  // Returning early leaves speechd_ null. Settle and CheckSpoken then return at once, and Play
  // hands every buffer to the inner device.
  if (!daemon.Ok()) {
    ADD_FAILURE() << "speech-dispatcher did not start: " << daemon.Errors();
    return;
  }
  // A loaded machine may keep the daemon's answers longer than a player's would take.
  SpeechdVoice::Options options;
  options.timing.connect = std::chrono::seconds(10);
  options.timing.reply = std::chrono::seconds(10);
  Result<std::unique_ptr<SpeechdVoice>> voice = SpeechdVoice::Open(options);
  if (!voice) {
    ADD_FAILURE() << "speech-dispatcher cannot be reached: " << voice.reason();
    return;
  }
  speechd_ = std::make_unique<SpeechdDevice>(device_, std::move(voice).value());
  ForwardTo(*speechd_);
  // The messages of the process's earlier worlds are theirs.
  Look();
  // Look has just counted every message so far. After 7 earlier ones, first_, released_ and begun_
  // are all 7, so none of them is taken for a held message or checked against this world's words.
  said_.clear();
  first_ = released_ = begun_;
}

SpeechdPacer::~SpeechdPacer() = default;

// The earlier of two moments: the end of the held message, or the start of the phrase's next
// piece. A phrase begun at 2.0 with pieces at 0, 0.5 and 1.2 gives 2.5 first, so the clock can
// stop at each piece.
std::optional<double> SpeechdPacer::NextEndTime() {
  Settle();
  std::optional<double> next;
  if (begun_ > released_) next = heldEnd_;
  if (phrase_ && phrase_->started && phrase_->next < phrase_->pieces->size()) {
    const double piece = *phrase_->started + (*phrase_->pieces)[phrase_->next].offset;
    if (!next || piece < *next) next = piece;
  }
  return next;
}

void SpeechdPacer::HearPieces(bool ended) {
  if (!phrase_) return;
  const std::vector<Piece>& pieces = *phrase_->pieces;
  // The small tolerance lets a piece start when rounding puts the sum a hair above the clock's
  // time. Once the phrase has ended, the pieces left over are recorded whatever the clock says.
  while (phrase_->next < pieces.size() &&
         (ended || (phrase_->started &&
                    clock_.Now() >= *phrase_->started + pieces[phrase_->next].offset - 1e-9))) {
    record_(SimulatedDevice::Event::Started, BufferRef{phrase_->buffer},
            pieces[phrase_->next].file);
    ++phrase_->next;
  }
}

void SpeechdPacer::CutPhrase() {
  const std::vector<Piece>& pieces = *phrase_->pieces;
  const BufferRef buffer{phrase_->buffer};
  // The piece being said is the one before `next`, which starts at 1, so the index cannot go below
  // 0. With pieces a, b, c and `next` at 2, the transcript gets stop b, start c, stop c.
  record_(SimulatedDevice::Event::Stopped, buffer, pieces[phrase_->next - 1].file);
  for (std::size_t k = phrase_->next; k < pieces.size(); ++k) {
    record_(SimulatedDevice::Event::Started, buffer, pieces[k].file);
    record_(SimulatedDevice::Event::Stopped, buffer, pieces[k].file);
  }
  phrase_.reset();
}

void SpeechdPacer::Look() {
  const SpeechdDaemon& daemon = Daemon();
  const std::uintmax_t size = daemon.SpokenSize();
  // Settle calls this every millisecond while it waits, so the messages are read again only when
  // their size has changed.
  if (size == spokenSize_) return;
  spokenSize_ = size;
  const std::vector<SpeechdDaemon::Said> said = daemon.Spoken();
  if (said.size() <= begun_) return;
  for (std::size_t i = begun_; i < said.size(); ++i)
    said_.push_back(said[i].text);
  begun_ = said.size();
  // Only the newest can still be held: the module speaks one message at a time.
  auto length = seconds_.find(said.back().text);
  // The virtual clock stands still while Settle waits, so its present time serves as the message's
  // start: begun at 3.0 with a length of 0.5, it is held until 3.5. A text of unknown length is
  // due at once.
  heldEnd_ = clock_.Now() + (length != seconds_.end() ? length->second : 0.0);
  // A phrase may have to wait behind other words, so its pieces are timed from when its own text
  // begins, not from Play.
  if (phrase_ && !phrase_->started) {
    const std::string* text = speechd_->SpokenText(BufferRef{phrase_->buffer});
    if (text != nullptr && *text == said.back().text) phrase_->started = clock_.Now();
  }
}

std::size_t SpeechdPacer::Refresh() {
  for (auto it = speaking_.begin(); it != speaking_.end();) {
    if (speechd_->SpeakingNow(BufferRef{it->first})) {
      ++it;
      continue;
    }
    started_[it->second].ended = true;
    // The remaining pieces must be heard before the phrase is dropped, or they would be missing
    // from the transcript.
    if (phrase_ && phrase_->buffer == it->first) {
      HearPieces(true);
      phrase_.reset();
    }
    it = speaking_.erase(it);
  }
  return speaking_.size();
}

// Suppose words A and B are queued and A has begun. Before heldEnd_ this returns at once, with A
// held. At heldEnd_ it releases A, waits until the speaking count falls from 2 to 1, then waits
// until B has begun and is held in turn. With no words left speaking it returns without waiting
// for another message.
void SpeechdPacer::Settle() {
  if (!speechd_ || stuck_) return;
  const auto deadline = std::chrono::steady_clock::now() + SettleLimit;
  for (;;) {
    Look();
    HearPieces(false);
    if (begun_ > released_ && clock_.Now() >= heldEnd_) {
      // Counted before the release, so that the drop which shows the end has arrived is measured
      // from the right number.
      speakingAtRelease_ = Refresh();
      Daemon().ReleaseMessage(begun_);
      released_ = begun_;
      awaitingEnd_ = true;
    }
    const std::size_t speaking = Refresh();
    if (awaitingEnd_ && speaking < speakingAtRelease_) awaitingEnd_ = false;
    // No word is left, so whatever had begun is over, whether released or cancelled.
    if (speaking == 0) {
      released_ = begun_;
      awaitingEnd_ = false;
      return;
    }
    if (!awaitingEnd_ && begun_ > released_) return;
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "speech-dispatcher did not settle: " << speaking << " words speaking, "
                    << begun_ - first_ << " begun, "
                    << (awaitingEnd_ ? "an end awaited" : "none held");
      // Later calls skip settling, so one stuck daemon costs a test a single time limit and not
      // one for each call.
      stuck_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool SpeechdPacer::List(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  if (!SpokenNames().contains(AsciiLowercase(name))) return false;
  const auto bytes = ReadWholeFile(file, 1 << 26);
  if (!bytes) return false;
  // The text is also the key under which Look finds the recording's length when the daemon begins
  // it. The hash is of the bytes as they are now, so a file rewritten later must go through
  // Recorded again: ListFolder skips names already listed.
  const std::string text = "said " + name;
  lists_[file.parent_path()][name] = PackText{name, HashRecording(*bytes), text};
  seconds_[text] = Seconds(file);
  return true;
}

void SpeechdPacer::WriteList(const std::filesystem::path& folder) {
  std::vector<PackText> texts;
  // The list is replaced as a whole, so it has to hold the folder's earlier entries as well as the
  // new one.
  for (const auto& [name, text] : lists_[folder])
    texts.push_back(text);
  const Result<void> written =
      ReplaceFileContents(folder / PackTextsFileName, FormatPackTexts(texts));
  EXPECT_TRUE(written) << written.reason();
}

void SpeechdPacer::Recorded(const std::filesystem::path& file) {
  if (List(file)) WriteList(file.parent_path());
}

void SpeechdPacer::ListFolder(const std::filesystem::path& folder) {
  if (!scanned_.insert(folder).second) return;
  const auto& listed = lists_[folder];
  bool added = false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // List stands first in the `||` so that it still runs for every file after one has been added.
    // A folder that cannot be opened yields no entries.
    if (entry.is_regular_file() && !listed.contains(entry.path().filename().string()))
      added = List(entry.path()) || added;
  }
  if (added) WriteList(folder);
}

template <typename Call>
auto SpeechdPacer::Silencing(BufferRef buffer, Call call) {
  // Settling first lets a word whose time is already up count as ended and not as stopped.
  Settle();
  auto word = speechd_ ? speaking_.find(buffer.id) : speaking_.end();
  if (word == speaking_.end()) return call();
  // The daemon holds the earliest word still speaking, which is cut; the later ones wait in
  // the device and are never sent.
  const std::size_t index = word->second;
  // True when no earlier word is still speaking. With words 3 and 4 speaking, stopping 3 cuts the
  // held message, while stopping 4 leaves it alone.
  const bool held = std::none_of(speaking_.begin(), speaking_.end(),
                                 [&](const auto& other) { return other.second < index; });
  started_[index].stopped = true;
  speaking_.erase(word);
  if (phrase_ && phrase_->buffer == buffer.id) {
    CutPhrase();
  } else {
    record_(SimulatedDevice::Event::Stopped, buffer, {});
  }
  auto result = call();
  // The cut message needs no release. Counting it as released makes Settle wait for the next word
  // to begin.
  if (held) released_ = begun_;
  Settle();
  return result;
}

void SpeechdPacer::CheckSpoken() {
  if (!speechd_) return;
  Settle();
  Refresh();
  EXPECT_THAT(fromFiles_, ::testing::IsEmpty()) << "words the daemon did not take";
  EXPECT_TRUE(SpokenInOrder(started_, said_)) << "speech-dispatcher said" <<
      [&] {
        std::string words;
        for (const std::string& w : said_)
          words += "\n  " + w;
        return words;
      }() << "\nfor" <<
      [&] {
        std::string words;
        for (const Word& w : started_)
          words += "\n  " + w.text + (w.ended ? " (ended)" : "") + (w.stopped ? " (stopped)" : "");
        return words;
      }();
}

bool SpeechdPacer::SpokenInOrder(const std::vector<Word>& started,
                                 const std::vector<std::string>& said) {
  std::size_t next = 0;  // the first word not yet matched
  const auto complete = [&](std::size_t k) { return started[k].ended && !started[k].stopped; };
  for (const std::string& text : said) {
    std::size_t k = next;
    // A word may be passed over only if it was stopped or has not ended. For started a (ended), b
    // (stopped), c (ended), the texts a, c fit; c alone does not, because the search halts at a.
    while (k < started.size() && started[k].text != text && !complete(k))
      ++k;
    if (k == started.size() || started[k].text != text) return false;
    next = k + 1;
  }
  // Words after the last match were never said, which is allowed only for those that did not play
  // to their end.
  for (std::size_t k = next; k < started.size(); ++k) {
    if (complete(k)) return false;
  }
  return true;
}

BufferRef SpeechdPacer::CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                                  const BufferDesc& desc,
                                                  const WaveFormat& format) {
  Settle();
  ListFolder(std::filesystem::path(path).parent_path());
  return Inner().CreateSoundBufferFromFile(device, path, desc, format);
}

BufferRef SpeechdPacer::CreatePhraseBuffer(DeviceRef device, const std::vector<std::string>& paths,
                                           const BufferDesc& desc, const WaveFormat& format) {
  Settle();
  // Without the daemon there is no phrase buffer to give, and the caller gets an empty reference.
  if (!speechd_ || paths.empty()) return {};
  ListFolder(std::filesystem::path(paths.front()).parent_path());
  const BufferRef buffer = speechd_->CreatePhraseBuffer(device, paths, desc, format);
  const std::string* text = speechd_->SpokenText(buffer);
  if (!buffer || text == nullptr) return buffer;
  std::vector<Piece> pieces;
  double offset = 0;
  for (const std::string& path : paths) {
    // Each offset is the sum of the lengths before it: pieces of 0.5 and 0.7 seconds start at 0
    // and 0.5, and the whole phrase lasts 1.2.
    pieces.push_back(Piece{std::filesystem::path(path).filename().string(), offset});
    offset += Seconds(path);
  }
  seconds_[*text] = offset;
  phrases_[buffer.id] = std::move(pieces);
  return buffer;
}

void SpeechdPacer::Release(BufferRef buffer) {
  Silencing(buffer, [&] {
    // Silencing stores and returns the call's result, so this call needs a value to give.
    Inner().Release(buffer);
    return true;
  });
  // Only after Silencing, because CutPhrase still reads the pieces through the pointer in phrase_.
  phrases_.erase(buffer.id);
}

bool SpeechdPacer::Play(BufferRef buffer, std::uint32_t flags) {
  Settle();
  const std::string* text = speechd_ ? speechd_->SpokenText(buffer) : nullptr;
  // A word already speaking is passed on without a second entry in started_, since its message is
  // still the same one.
  if (text == nullptr || speechd_->SpeakingNow(buffer)) return Inner().Play(buffer, flags);
  const bool played = speechd_->Play(buffer, flags);
  const std::optional<SimulatedDevice::BufferView> behind = device_.View(buffer);
  // The simulated buffer behind is playing, so the word came from its file and not from the
  // daemon; CheckSpoken fails on it.
  if (played && behind && behind->playing) fromFiles_.push_back(*text);
  if (played && speechd_->SpeakingNow(buffer)) {
    // The index is taken before the push, so it is that of the word about to be added.
    speaking_[buffer.id] = started_.size();
    started_.push_back(Word{*text});
    record_(SimulatedDevice::Event::Started, buffer, {});
    if (auto pieces = phrases_.find(buffer.id); pieces != phrases_.end())
      phrase_ = Phrase{buffer.id, &pieces->second, 1, std::nullopt};
    Settle();
  }
  return played;
}

bool SpeechdPacer::Stop(BufferRef buffer) {
  return Silencing(buffer, [&] { return Inner().Stop(buffer); });
}

}  // namespace tripfield::testing
