#include <algorithm>
#include <climits>
#if defined(__unix__) || defined(__APPLE__)
#include <dlfcn.h>
#endif
#include <cstring>
#include <string>
#include <vector>

#include "sound/openal/openal_state.h"

namespace tripfield {

namespace {

// The largest source gain ApplyMix asks for is CentreGain (about 1.68); OpenAL clamps to 1
// unless told otherwise.
constexpr ALfloat MaxSourceGain = 2.0f;

// Decoded frames read and handed to OpenAL this many at a time: a few hundred kilobytes beside
// samples of up to hundreds of megabytes.
constexpr std::size_t RunFrames = 65536;

// Fills part of an AL buffer. OpenAL Soft 1.19 still exports alBufferSubDataSOFT but no longer
// lists its extension, and other versions may lack it: it is looked up, never linked.
using SubDataCall = void(AL_APIENTRY*)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei);

SubDataCall FindSubData() {
  if (void* call = alGetProcAddress("alBufferSubDataSOFT"))
    return reinterpret_cast<SubDataCall>(call);
#if defined(__unix__) || defined(__APPLE__)
  return reinterpret_cast<SubDataCall>(dlsym(RTLD_DEFAULT, "alBufferSubDataSOFT"));
#else
  return nullptr;
#endif
}

std::int16_t Sample16(const std::uint8_t* run, int channels, std::size_t frame, int channel) {
  const std::size_t at =
      (frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)) * 2;
  const auto bits = static_cast<std::uint16_t>(run[at] | (run[at + 1] << 8));
  std::int16_t value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// One channel of a run of decoded frames (or, with `channel` -1, the mean of its channels) into
// `out`, as samples in the host's byte order, as OpenAL wants them.
void Extract(const std::uint8_t* run, std::size_t frames, int channels, int bits, int channel,
             std::uint8_t* out) {
  const int first = channel < 0 ? 0 : channel;
  const int count = channel < 0 ? channels : 1;
  if (bits == 8) {
    for (std::size_t f = 0; f < frames; ++f) {
      int sum = 0;
      for (int c = first; c < first + count; ++c)
        sum += run[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] - 128;
      out[f] = static_cast<std::uint8_t>(sum / count + 128);
    }
  } else {
    for (std::size_t f = 0; f < frames; ++f) {
      int sum = 0;
      for (int c = first; c < first + count; ++c)
        sum += Sample16(run, channels, f, c);
      const auto value = static_cast<std::int16_t>(sum / count);
      std::memcpy(&out[f * 2], &value, sizeof value);
    }
  }
}

}  // namespace

AlSamples::~AlSamples() {
  if (!channels.empty()) alDeleteBuffers(static_cast<ALsizei>(channels.size()), channels.data());
}

SoundBuffer::~SoundBuffer() {
  if (sources.empty()) return;
  const auto count = static_cast<ALsizei>(sources.size());
  alSourceStopv(count, sources.data());
  alDeleteSources(count, sources.data());
}

AlLoad LoadAlSamples(const std::string& path, bool toMono, SampleBudget& budget) {
  Result<std::unique_ptr<WaveReader>> opened = WaveReader::Open(path);
  if (!opened) return {};
  const std::unique_ptr<WaveReader> reader = std::move(opened).value();
  const int channels = reader->Channels();
  const int bits = reader->BitsPerSample();
  const std::uint64_t frames = reader->File().frames;
  const auto sampleBytes = static_cast<std::size_t>(bits / 8);
  const std::uint64_t channelBytes = frames * sampleBytes;
  if (channelBytes > static_cast<std::uint64_t>(INT_MAX)) return {};

  auto samples = std::make_shared<AlSamples>();
  samples->claim = budget.Take(reader->DecodedBytes());
  if (!samples->claim) return AlLoad{nullptr, true};
  samples->sampleRate = reader->SampleRate();
  samples->file = reader->File();
  samples->bytes = static_cast<std::uint32_t>(reader->DecodedBytes());

  // alBufferData copies what it is given, so a whole decoded copy would stand beside OpenAL's
  // own: its storage is made empty and filled a run at a time. Without the call for that, each
  // channel is gathered whole first, and that copy is counted against the budget as well.
  const bool split = channels == 2 && !toMono;
  const ALenum format = bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  const std::vector<int> parts = split ? std::vector<int>{0, 1} : std::vector<int>{-1};
  const SubDataCall subData = FindSubData();
  SampleBudget::Claim copyClaim;
  std::vector<std::vector<std::uint8_t>> whole(subData ? 0 : parts.size());
  if (!subData) {
    copyClaim = budget.Take(channelBytes * parts.size());
    if (!copyClaim) return AlLoad{nullptr, true};
    for (auto& channel : whole)
      channel.resize(static_cast<std::size_t>(channelBytes));
  }
  for (std::size_t p = 0; p < parts.size(); ++p) {
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (!AlOk()) return {};
    samples->channels.push_back(id);
    if (subData) {
      alBufferData(id, format, nullptr, static_cast<ALsizei>(channelBytes), reader->SampleRate());
      if (!AlOk()) return {};
    }
  }

  const auto runFrames = static_cast<std::size_t>(std::min<std::uint64_t>(RunFrames, frames));
  std::vector<std::uint8_t> run(runFrames * static_cast<std::size_t>(reader->BlockAlign()));
  std::vector<std::uint8_t> pcm(runFrames * sampleBytes);
  for (std::uint64_t done = 0; done < frames;) {
    const std::size_t n = reader->Read(
        run.data(), static_cast<std::size_t>(std::min<std::uint64_t>(runFrames, frames - done)));
    if (n == 0 || !AlOk()) return {};  // cut short, or OpenAL refused a run
    const auto at = static_cast<std::size_t>(done * sampleBytes);
    for (std::size_t p = 0; p < parts.size(); ++p) {
      std::uint8_t* out = subData ? pcm.data() : whole[p].data() + at;
      Extract(run.data(), n, channels, bits, parts[p], out);
      if (subData) {
        subData(samples->channels[p], format, out, static_cast<ALsizei>(at),
                static_cast<ALsizei>(n * sampleBytes));
      }
    }
    done += n;
  }
  for (std::size_t p = 0; p < whole.size(); ++p) {
    alBufferData(samples->channels[p], format, whole[p].data(), static_cast<ALsizei>(channelBytes),
                 reader->SampleRate());
  }
  if (!AlOk()) return {};
  return AlLoad{std::move(samples), false};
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
  buffer->samples = std::move(samples);
  return buffer;
}

}  // namespace tripfield
