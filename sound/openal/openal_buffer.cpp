#include "sound/device/device_rules.h"
#include "sound/openal/openal_device.h"
#include "sound/openal/openal_pan.h"
#include "sound/openal/openal_state.h"

namespace tripfield {

namespace {

void PlaceRelative(ALuint source, float x, float z, float gain) {
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  alSource3f(source, AL_POSITION, x, 0.0f, z);
  alSourcef(source, AL_GAIN, gain);
}

// Several sources of one buffer must start, stop and jump together, in one mix.
ALsizei Count(const SoundBuffer& buffer) {
  return static_cast<ALsizei>(buffer.sources.size());
}

// Starts the buffer's sources together. A paused device runs again only once they play, so
// that its first mix already holds them rather than silence queued ahead of them.
void PlaySources(OpenAlState& state, const SoundBuffer& buffer) {
  const auto lock = LockPause(state.pause.get());
  alSourcePlayv(Count(buffer), buffer.sources.data());
  if (state.pause) {
    state.pause->Resume();
    const AlSamples& samples = *buffer.samples;
    state.pause->Started(buffer.sources, static_cast<double>(samples.file.frames) /
                                             static_cast<double>(samples.sampleRate));
  }
}

}  // namespace

ALint SourceState(const SoundBuffer& buffer) {
  ALint state = AL_INITIAL;
  alGetSourcei(buffer.sources.front(), AL_SOURCE_STATE, &state);
  return state;
}

void ApplyMix(const SoundBuffer& buffer, const ListenerState& listener) {
  const float volume = DecibelGain(buffer.volume);
  const auto pitch =
      static_cast<float>(buffer.frequency) / static_cast<float>(buffer.samples->sampleRate);
  for (ALuint source : buffer.sources)
    alSourcef(source, AL_PITCH, pitch);

  if (buffer.is3D) {
    // 3D buffers are mono. Straight ahead they sound as loud as the same sound unpanned.
    const ALuint source = buffer.sources.front();
    const Vec3& at = buffer.spatial.position;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(source, AL_ROLLOFF_FACTOR, listener.rolloffFactor);
    alSourcef(source, AL_REFERENCE_DISTANCE, buffer.spatial.minDistance);
    alSource3f(source, AL_POSITION, at.x, at.y, -at.z);
    alSourcef(source, AL_GAIN, volume * CentreGain());
  } else if (buffer.sources.size() == 1) {
    const PanPlacement placement = PlaceForPan(buffer.pan);
    PlaceRelative(buffer.sources.front(), placement.x, placement.z, volume * placement.gain);
  } else {
    // A stereo pair: each channel fully on its own side, and the pan lowers the far one only.
    PlaceRelative(buffer.sources[0], -1.0f, 0.0f,
                  volume * DecibelGain(buffer.pan > 0 ? -buffer.pan : 0));
    PlaceRelative(buffer.sources[1], 1.0f, 0.0f,
                  volume * DecibelGain(buffer.pan < 0 ? buffer.pan : 0));
  }
}

bool OpenAlDevice::Play(BufferRef buffer, std::uint32_t flags) {
  if (!device_rules::ValidPlayFlags(flags)) return false;
  if (state_->IsPrimary(buffer)) {
    // DirectSound plays a primary buffer only as a loop; OpenAL mixes all along.
    if (flags != DSBPLAY_LOOPING) return false;
    state_->primaryPlaying = true;
    return true;
  }
  SoundBuffer* b = state_->Find(buffer);
  if (!b) return false;
  const ALint looping = (flags & DSBPLAY_LOOPING) != 0 ? AL_TRUE : AL_FALSE;
  for (ALuint source : b->sources)
    alSourcei(source, AL_LOOPING, looping);
  // alSourcePlay would restart a playing source; DirectSound only changes the looping. A paused
  // source resumes where Stop left it; a stopped one starts from 0 or the offset set since.
  if (SourceState(*b) != AL_PLAYING) {
    PlaySources(*state_, *b);
  } else if (state_->pause) {
    state_->pause->Changed();  // a loop turned into a sound that ends
  }
  return AlOk();
}

bool OpenAlDevice::Stop(BufferRef buffer) {
  if (state_->IsPrimary(buffer)) {
    state_->primaryPlaying = false;
    return true;
  }
  SoundBuffer* b = state_->Find(buffer);
  if (!b) return false;
  // Pausing keeps the position, as DirectSound's Stop does.
  if (SourceState(*b) == AL_PLAYING) {
    alSourcePausev(Count(*b), b->sources.data());
    if (state_->pause) state_->pause->Changed();
  }
  return AlOk();
}

std::optional<std::uint32_t> OpenAlDevice::GetStatus(BufferRef buffer) {
  if (state_->IsPrimary(buffer)) {
    return state_->primaryPlaying ? DSBSTATUS_PLAYING : 0u;
  }
  SoundBuffer* b = state_->Find(buffer);
  if (!b) return std::nullopt;
  const ALint state = SourceState(*b);
  if (!AlOk()) return std::nullopt;
  return state == AL_PLAYING ? DSBSTATUS_PLAYING : 0u;
}

bool OpenAlDevice::SetCurrentPosition(BufferRef buffer, std::uint32_t offset) {
  SoundBuffer* b = state_->Find(buffer);
  const std::optional<std::uint64_t> at = b ? b->samples->file.FrameAt(offset) : std::nullopt;
  if (!at) return false;
  // Counted in frames, so that it means the same for a stereo file split in two or downmixed,
  // and for a file converted to 16 bits.
  const auto frame = static_cast<ALint>(*at);
  // A playing or paused source jumps at once; a stopped one keeps the offset for its next play.
  const bool regroup = b->sources.size() > 1 && SourceState(*b) == AL_PLAYING;
  if (regroup) alSourcePausev(Count(*b), b->sources.data());
  for (ALuint source : b->sources)
    alSourcei(source, AL_SAMPLE_OFFSET, frame);
  if (regroup) PlaySources(*state_, *b);
  return AlOk();
}

bool OpenAlDevice::SetVolume(BufferRef buffer, std::int32_t volume) {
  SoundBuffer* b = state_->Find(buffer);
  if (!b || (b->flags & DSBCAPS_CTRLVOLUME) == 0 || !device_rules::ValidVolume(volume)) {
    return false;
  }
  b->volume = volume;
  ApplyMix(*b, state_->listener);
  return AlOk();
}

bool OpenAlDevice::SetPan(BufferRef buffer, std::int32_t pan) {
  SoundBuffer* b = state_->Find(buffer);
  if (!b || (b->flags & DSBCAPS_CTRLPAN) == 0 || !device_rules::ValidPan(pan)) return false;
  // Kept but not heard while the buffer is placed in 3D, as with DirectSound's 3D buffers.
  b->pan = pan;
  ApplyMix(*b, state_->listener);
  return AlOk();
}

bool OpenAlDevice::SetFrequency(BufferRef buffer, std::int32_t frequency) {
  SoundBuffer* b = state_->Find(buffer);
  if (!b || (b->flags & DSBCAPS_CTRLFREQUENCY) == 0 || !device_rules::ValidFrequency(frequency)) {
    return false;
  }
  b->frequency = static_cast<std::uint32_t>(
      frequency == DSBFREQUENCY_ORIGINAL ? b->samples->sampleRate : frequency);
  ApplyMix(*b, state_->listener);
  return AlOk();
}

std::optional<std::uint32_t> OpenAlDevice::GetFrequency(BufferRef buffer) {
  const SoundBuffer* b = state_->Find(buffer);
  if (!b || (b->flags & DSBCAPS_CTRLFREQUENCY) == 0) return std::nullopt;
  return b->frequency;
}

bool OpenAlDevice::SetFormat(BufferRef primary, const WaveFormat& format) {
  if (!state_->IsPrimary(primary) || !device_rules::ValidPrimaryFormat(format)) return false;
  // OpenAL Soft chooses its own mix format; the record is kept for what it asked.
  state_->primaryFormat = format;
  return true;
}

}  // namespace tripfield
