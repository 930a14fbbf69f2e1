/*
 * Keeps a stereo recording whose length is the measure of time: the clock's progress decides how
 * many frames to render, and the recording's frame count then dates whatever happens. Play
 * predicts a sound's end from its file length, and Stop and Release bring that end forward, so the
 * list of sounds yields both the quiet time and the span of each spoken word. Kinds left out of
 * the audible set take the same path and differ only in the volume passed on.
 */
#include "bench/mix/clocked_mix.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tripfield::bench {

namespace {

constexpr std::int32_t Unheard = -10000;  // -100 dB

// A file's length in seconds, 0 when it cannot be read (the device then refuses it too).
double SecondsOf(const std::string& path) {
  // libsndfile needs the format field to be zero when it opens such a file for reading.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return 0;
  sf_close(file);
  return info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0;
}

}  // namespace

ClockedMix::ClockedMix(OpenAlDevice& loopback, int rate, const VirtualClock& clock,
                       std::function<SoundKind(const std::string& file)> kindOf,
                       std::set<SoundKind> audible)
    : ForwardingDevice(loopback),
      loopback_(loopback),
      rate_(rate),
      clock_(clock),
      start_(clock.Now()),
      kindOf_(std::move(kindOf)),
      audible_(std::move(audible)) {}

void ClockedMix::Settle() {
  // Counting from the start, not from the last call, keeps rounding errors from adding up: at
  // 22050 Hz, 0.02 s is due 441 frames, so with 400 mixed, 41 follow.
  const auto due = static_cast<long>(std::llround((clock_.Now() - start_) * rate_));
  if (due <= Frame()) return;
  const auto frames = static_cast<int>(due - Frame());
  std::vector<float> more = loopback_.Render(frames);
  // Before the device is open nothing sounds: the time passes in silence all the same.
  if (more.empty()) more.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
  mix_.insert(mix_.end(), more.begin(), more.end());
}

// Rendering first puts the coming change at the clock's present frame; otherwise the time already
// past would be mixed with the change in it.
void ClockedMix::BeforeEachCall() {
  Settle();
}

double ClockedMix::QuietSeconds() {
  Settle();
  // Released sounds are gone from the list, so quietFrom_ speaks for them.
  long latest = quietFrom_;
  for (const Sound& s : sounds_)
    if (s.kind != SoundKind::Music) latest = std::max(latest, s.until);
  return static_cast<double>(std::max(0L, Frame() - latest)) / rate_;
}

// The pointer holds only until sounds_ next grows or shrinks.
ClockedMix::Sound* ClockedMix::Find(BufferRef buffer) {
  auto found = std::find_if(sounds_.begin(), sounds_.end(),
                            [buffer](const Sound& s) { return s.buffer == buffer; });
  return found == sounds_.end() ? nullptr : &*found;
}

BufferRef ClockedMix::CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                                const BufferDesc& desc, const WaveFormat& format) {
  const BufferRef buffer = ForwardingDevice::CreateSoundBufferFromFile(device, path, desc, format);
  if (!buffer) return buffer;
  Sound sound{buffer, std::filesystem::path(path).filename().string()};
  sound.kind = kindOf_(sound.file);
  sound.frames = std::lround(SecondsOf(path) * rate_);
  sounds_.push_back(sound);
  // The base call leaves musicVolume_ holding what the game asked for.
  if (!audible_.contains(sound.kind)) ForwardingDevice::SetVolume(buffer, Unheard);
  return buffer;
}

BufferRef ClockedMix::DuplicateSoundBuffer(DeviceRef device, BufferRef original) {
  const BufferRef copy = ForwardingDevice::DuplicateSoundBuffer(device, original);
  if (const Sound* source = Find(original); copy && source != nullptr) {
    // Copied before push_back, which may move the element that source points to.
    Sound sound = *source;
    sound.buffer = copy;
    sound.until = 0;
    sound.utterance = -1;
    sounds_.push_back(sound);
    if (!audible_.contains(sound.kind)) ForwardingDevice::SetVolume(copy, Unheard);
  }
  return copy;
}

void ClockedMix::CutShort(BufferRef buffer) {
  Sound* sound = Find(buffer);
  if (sound == nullptr) return;
  // A stop at frame 3000 cuts an end of 5000 to 3000; one at 8000 leaves it.
  sound->until = std::min(sound->until, Frame());
  if (sound->utterance >= 0) {
    Utterance& u = utterances_[static_cast<std::size_t>(sound->utterance)];
    u.end = std::min(u.end, Frame());
    sound->utterance = -1;
  }
}

void ClockedMix::Release(BufferRef buffer) {
  ForwardingDevice::Release(buffer);
  CutShort(buffer);
  // The end must be saved after CutShort has corrected it and before the entry is erased.
  if (const Sound* sound = Find(buffer); sound != nullptr && sound->kind != SoundKind::Music)
    quietFrom_ = std::max(quietFrom_, sound->until);
  std::erase_if(sounds_, [buffer](const Sound& s) { return s.buffer == buffer; });
}

bool ClockedMix::Stop(BufferRef buffer) {
  const bool stopped = ForwardingDevice::Stop(buffer);
  CutShort(buffer);
  return stopped;
}

bool ClockedMix::Play(BufferRef buffer, std::uint32_t flags) {
  const bool played = ForwardingDevice::Play(buffer, flags);
  Sound* sound = Find(buffer);
  if (!played || sound == nullptr) return played;
  // The game starts its sounds from their beginning.
  sound->until = Frame() + sound->frames;
  if (sound->kind == SoundKind::Speech) {
    // The size before the push is the new entry's index, which stays valid as the vector grows.
    sound->utterance = static_cast<int>(utterances_.size());
    utterances_.push_back(Utterance{sound->file, stage_, Frame(), sound->until, musicVolume_});
  }
  return played;
}

bool ClockedMix::SetVolume(BufferRef buffer, std::int32_t volume) {
  const Sound* sound = Find(buffer);
  if (sound == nullptr) return ForwardingDevice::SetVolume(buffer, volume);
  if (sound->kind == SoundKind::Music) musicVolume_ = volume;
  return ForwardingDevice::SetVolume(buffer, audible_.contains(sound->kind) ? volume : Unheard);
}

}  // namespace tripfield::bench
