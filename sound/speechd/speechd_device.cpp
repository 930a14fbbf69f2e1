/*
 * Routes playback between the voice and the inner device through one table keyed by buffer id.
 * Creating or duplicating a buffer enters its text there; Play turns the text into a message id,
 * which GetStatus, Stop and Release then look up. GetStatus leaves a buffer that has no message to
 * the inner device alone. The ids are the inner device's own, so an entry is dropped when its
 * buffer is released.
 */
#include "sound/speechd/speechd_device.h"

#include <cstdio>
#include <utility>

namespace tripfield {

SpeechdDevice::SpeechdDevice(AudioDevice& inner, std::unique_ptr<SpeechdVoice> voice)
    : ForwardingDevice(inner), voice_(std::move(voice)) {}

std::unique_ptr<SpeechdDevice> SpeechdDevice::Open(AudioDevice& inner,
                                                   const SpeechdVoice::Options& options) {
  Result<std::unique_ptr<SpeechdVoice>> voice = SpeechdVoice::Open(options);
  if (!voice) {
    // The failure does not tell a stop from a lost daemon, so `stop` is asked again before
    // anything is printed.
    if (options.stop && options.stop()) return nullptr;
    std::fprintf(stderr,
                 "tripfield: speech-dispatcher cannot be reached (%s); playing the "
                 "recordings instead\n",
                 voice.reason().c_str());
    return nullptr;
  }
  return std::make_unique<SpeechdDevice>(inner, std::move(voice).value());
}

std::optional<std::size_t> SpeechdDevice::MessageOf(BufferRef buffer) const {
  const auto found = spoken_.find(buffer.id);
  // A buffer without an entry and an entry without a message both give nullopt.
  return found == spoken_.end() ? std::nullopt : found->second.message;
}

bool SpeechdDevice::Speaking(const Spoken& spoken) {
  // The id stays in the entry after the words end, so holding one does not yet mean speaking.
  return spoken.message && !voice_->Finished(*spoken.message);
}

// The pointer leads into the table: entries added for other buffers leave it valid, releasing this
// buffer ends it.
const std::string* SpeechdDevice::SpokenText(BufferRef buffer) const {
  auto found = spoken_.find(buffer.id);
  return found != spoken_.end() ? &found->second.text : nullptr;
}

bool SpeechdDevice::SpeakingNow(BufferRef buffer) {
  auto found = spoken_.find(buffer.id);
  return found != spoken_.end() && Speaking(found->second);
}

void SpeechdDevice::Silence(std::uint32_t buffer) {
  auto target = spoken_.find(buffer);
  if (target == spoken_.end() || !target->second.message) return;
  voice_->Stop(*target->second.message);
  // With the id forgotten, a second Silence does nothing and GetStatus goes back to the inner
  // status.
  target->second.message.reset();
}

BufferRef SpeechdDevice::CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                                   const BufferDesc& desc,
                                                   const WaveFormat& format) {
  const BufferRef buffer = Inner().CreateSoundBufferFromFile(device, path, desc, format);
  if (buffer) {
    if (auto text = texts_.TextOf(path)) spoken_[buffer.id] = Spoken{std::move(*text), {}};
  }
  return buffer;
}

BufferRef SpeechdDevice::CreatePhraseBuffer(DeviceRef device, const std::vector<std::string>& paths,
                                            const BufferDesc& desc, const WaveFormat& format) {
  // Refusals come before any buffer is made, so an empty answer leaves nothing to release.
  if (paths.empty() || !voice_->Speaks()) return {};
  std::string phrase;
  for (const std::string& path : paths) {
    auto text = texts_.TextOf(path);
    if (!text) return {};
    // Texts "twenty" and "one" become "twenty one"; a single path without a text refuses the whole
    // phrase.
    phrase += (phrase.empty() ? "" : " ") + *text;
  }
  // The first recording's buffer stands for the phrase behind: a handle the device there
  // judges as it judges any other.
  const BufferRef buffer = Inner().CreateSoundBufferFromFile(device, paths.front(), desc, format);
  if (buffer) spoken_[buffer.id] = Spoken{std::move(phrase), {}};
  return buffer;
}

BufferRef SpeechdDevice::DuplicateSoundBuffer(DeviceRef device, BufferRef original) {
  const BufferRef copy = Inner().DuplicateSoundBuffer(device, original);
  auto spoken = spoken_.find(original.id);
  // The copy gets the text but no message, so it starts out silent even while the original speaks,
  // and stopping one leaves the other alone.
  if (copy && spoken != spoken_.end()) spoken_[copy.id] = Spoken{spoken->second.text, {}};
  return copy;
}

void SpeechdDevice::Release(BufferRef buffer) {
  // Must come before the erase, since the entry holds the id needed to stop the words.
  Silence(buffer.id);
  spoken_.erase(buffer.id);
  Inner().Release(buffer);
}

bool SpeechdDevice::Play(BufferRef buffer, std::uint32_t flags) {
  auto found = spoken_.find(buffer.id);
  if (found == spoken_.end()) return Inner().Play(buffer, flags);
  // The device behind still judges the handle, as it would for a file.
  if (!Inner().GetStatus(buffer)) return false;
  Spoken& spoken = found->second;
  if (Speaking(spoken)) return true;  // playing already: DirectSound goes on
  // An empty result also clears the previous id, so that GetStatus reports the inner device's
  // playing of the file.
  spoken.message = voice_->Say(spoken.text);
  if (!spoken.message) return Inner().Play(buffer, flags);
  return true;
}

bool SpeechdDevice::Stop(BufferRef buffer) {
  Silence(buffer.id);
  // Needed for a spoken buffer too: its file may be playing there after Say failed.
  return Inner().Stop(buffer);
}

std::optional<std::uint32_t> SpeechdDevice::GetStatus(BufferRef buffer) {
  std::optional<std::uint32_t> status = Inner().GetStatus(buffer);
  auto found = spoken_.find(buffer.id);
  if (!status || found == spoken_.end() || !found->second.message) return status;
  // Asked about, the word is waited for: it goes to the daemon without the hold.
  voice_->Awaited(*found->second.message);
  // Only the playing bit is replaced, since the inner buffer is idle during speech: an inner
  // status of 0 becomes DSBSTATUS_PLAYING.
  return Speaking(found->second) ? (*status | DSBSTATUS_PLAYING) : (*status & ~DSBSTATUS_PLAYING);
}

}  // namespace tripfield
