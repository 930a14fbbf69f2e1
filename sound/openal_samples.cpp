/*
 * Turns a decoded wave into AL buffers and gives them AL sources to play through. MakeAlSamples
 * uploads a stereo wave as two mono buffers, or mixes it into one on request, and MakeSoundBuffer
 * then creates one source per AL buffer. Each id is stored in its owning object as soon as it
 * exists, so an early return leaves it to the destructor to delete. The AL context must be current
 * throughout, destructors included.
 */
#include <climits>
#include <cstring>

#include "sound/openal_state.h"

namespace tripfield {

namespace {

// The largest source gain ApplyMix asks for is CentreGain (about 1.68); OpenAL clamps to 1
// unless told otherwise.
constexpr ALfloat MaxSourceGain = 2.0f;

// Joins two little-endian bytes: 0x34 then 0x12 gives 0x1234. In a stereo wave, channel 1 of frame
// 3 starts at byte (3 * 2 + 1) * 2 = 14.
std::int16_t Sample16(const DecodedWave& wave, std::size_t frame, int channel) {
  const std::size_t at =
      (frame * static_cast<std::size_t>(wave.channels) + static_cast<std::size_t>(channel)) * 2;
  const auto bits = static_cast<std::uint16_t>(wave.data[at] | (wave.data[at + 1] << 8));
  std::int16_t value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Eight-bit samples are unsigned around 128, so they are centred before being summed: 0 becomes
// -128 and 255 becomes 127.
int Sample8(const DecodedWave& wave, std::size_t frame, int channel) {
  return wave.data[frame * static_cast<std::size_t>(wave.channels) +
                   static_cast<std::size_t>(channel)] -
         128;
}

// One channel of the file (or, with `channel` -1, the mean of its channels) as samples in the
// host's byte order, as alBufferData wants them.
std::vector<std::uint8_t> Extract(const DecodedWave& wave, int channel) {
  const std::size_t frames = wave.Frames();
  const int first = channel < 0 ? 0 : channel;
  const int count = channel < 0 ? wave.channels : 1;
  // Sized at construction: a resize from empty trips GCC's -Wnull-dereference at -O3.
  std::vector<std::uint8_t> out(wave.bitsPerSample == 8 ? frames : frames * 2);
  if (wave.bitsPerSample == 8) {
    for (std::size_t f = 0; f < frames; ++f) {
      int sum = 0;
      for (int c = first; c < first + count; ++c)
        sum += Sample8(wave, f, c);
      out[f] = static_cast<std::uint8_t>(sum / count + 128);
    }
  } else {
    for (std::size_t f = 0; f < frames; ++f) {
      int sum = 0;
      for (int c = first; c < first + count; ++c)
        sum += Sample16(wave, f, c);
      // A mean cannot leave the range of its inputs, so the cast loses nothing. The division
      // truncates toward zero: 100 and -51 give 24.
      const auto value = static_cast<std::int16_t>(sum / count);
      std::memcpy(&out[f * 2], &value, sizeof value);
    }
  }
  return out;
}

}  // namespace

AlSamples::~AlSamples() {
  if (!channels.empty()) alDeleteBuffers(static_cast<ALsizei>(channels.size()), channels.data());
}

// This body runs before the `samples` member is released, which matters because OpenAL refuses to
// delete a buffer that a source still uses.
SoundBuffer::~SoundBuffer() {
  if (sources.empty()) return;
  const auto count = static_cast<ALsizei>(sources.size());
  alSourceStopv(count, sources.data());
  alDeleteSources(count, sources.data());
}

std::shared_ptr<const AlSamples> MakeAlSamples(const DecodedWave& wave, bool toMono) {
  if (wave.channels < 1 || wave.channels > 2) return nullptr;
  if (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) return nullptr;
  // The upload size is passed as a signed ALsizei, hence the INT_MAX limit.
  if (wave.data.empty() || wave.data.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;

  auto samples = std::make_shared<AlSamples>();
  samples->sampleRate = wave.sampleRate;
  samples->file = wave.file;
  samples->bytes = static_cast<std::uint32_t>(wave.data.size());
  samples->claim = wave.claim;

  const bool split = wave.channels == 2 && !toMono;
  const ALenum format = wave.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  // The -1 serves a mono wave too, since the mean of one channel is that channel.
  for (int channel : split ? std::vector<int>{0, 1} : std::vector<int>{-1}) {
    const std::vector<std::uint8_t> pcm = Extract(wave, channel);
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (!AlOk()) return nullptr;
    samples->channels.push_back(id);
    alBufferData(id, format, pcm.data(), static_cast<ALsizei>(pcm.size()), wave.sampleRate);
    if (!AlOk()) return nullptr;
  }
  return samples;
}

std::unique_ptr<SoundBuffer> MakeSoundBuffer(std::shared_ptr<const AlSamples> samples,
                                             std::uint32_t flags) {
  auto buffer = std::make_unique<SoundBuffer>();
  for (ALuint channel : samples->channels) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (!AlOk()) return nullptr;
    buffer->sources.push_back(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(channel));
    alSourcef(source, AL_MAX_GAIN, MaxSourceGain);
    if (!AlOk()) return nullptr;
  }
  buffer->frequency = static_cast<std::uint32_t>(samples->sampleRate);
  buffer->flags = flags;
  // Moved only now, because the loop and the frequency above still read through the pointer.
  buffer->samples = std::move(samples);
  return buffer;
}

}  // namespace tripfield
