/*
 * Plays sounds together on the real device and measures a mix that was recorded to a file.
 * PlayLoudestMix picks the file with the highest peak and PlayUserTone writes a tone of its own;
 * both pass paths and volumes to PlayTogether, which loads them all, starts them and blocks while
 * they sound. AnalyseMix needs no device: it reads a finished file through libsndfile and prints
 * its figures.
 */
#include "bench/program/loudest_mix.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <thread>
#include <vector>

#include "sound/device/wave_decoder.h"
#include "sound/openal/openal_device.h"
#include "speech/sound_files.h"

namespace tripfield::bench {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t GameFlags = DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_STATIC;

// The highest absolute 16-bit sample of a file, 0 when it cannot be read.
int PeakOf(const fs::path& path) {
  const Result<DecodedWave> decoded = DecodeWaveFile(path.string());
  if (!decoded || decoded->bitsPerSample != 16) return 0;
  const std::vector<std::uint8_t>& data = decoded->data;
  int peak = 0;
  // The bound leaves out an odd last byte, which makes no whole sample.
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const auto value = static_cast<std::int16_t>(data[i] | (data[i + 1] << 8));
    // As an int, -32768 has the absolute value 32768, which 16 bits could not hold.
    peak = std::max(peak, std::abs(static_cast<int>(value)));
  }
  return peak;
}

// Plays `files` at once, at the volumes given, and waits until the longest has ended.
int PlayTogether(const std::vector<std::pair<std::string, std::int32_t>>& files, bool loopFirst) {
  // The device is local, so the sleep at the end also keeps it alive while the files sound.
  OpenAlDevice device;
  const DeviceRef open = device.DirectSoundCreate(device.CreateRoot(), "");
  if (!open) {
    std::fprintf(stderr, "tripfield-program-bench: no sound device\n");
    return 1;
  }
  std::vector<BufferRef> buffers;
  double longest = 0;
  for (const auto& [path, volume] : files) {
    const BufferRef buffer =
        device.CreateSoundBufferFromFile(open, path, BufferDesc{GameFlags}, WaveFormat{});
    if (!buffer || !device.SetVolume(buffer, volume)) {
      std::fprintf(stderr, "tripfield-program-bench: cannot load %s\n", path.c_str());
      return 1;
    }
    buffers.push_back(buffer);
    // The looping first file never ends and is left out of the wait: with a 0.2 s bump and a 0.8 s
    // word beside it, the sleep below lasts 1.1 s.
    if (const Result<DecodedWave> d = DecodeWaveFile(path);
        d && !(loopFirst && buffers.size() == 1))
      longest = std::max(longest, d->Seconds());
  }
  // Started in a loop of their own, since loading between two starts would pull them apart.
  for (std::size_t i = 0; i < buffers.size(); ++i)
    device.Play(buffers[i], loopFirst && i == 0 ? DSBPLAY_LOOPING : 0);
  std::this_thread::sleep_for(std::chrono::duration<double>(longest + 0.3));
  return 0;
}

}  // namespace

int PlayLoudestMix(const std::string& folder, int musicVolume) {
  fs::path loudest;
  // Below any peak, so that even a silent file is chosen over none.
  int loudestPeak = -1;
  std::error_code error;
  // With `error` given, a folder that cannot be opened yields no entries instead of throwing, and
  // ends in the "no word" message.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".wav") || SameSoundFileName(name, SongSound) ||
        SameSoundFileName(name, EdgeSound)) {
      continue;
    }
    if (const int peak = PeakOf(entry.path()); peak > loudestPeak) {
      loudestPeak = peak;
      loudest = entry.path();
    }
  }
  if (loudest.empty()) {
    std::fprintf(stderr, "tripfield-program-bench: no word in %s\n", folder.c_str());
    return 1;
  }
  std::printf("loudest_word %s\n", loudest.filename().c_str());
  const fs::path base(folder);
  // The music must come first, as PlayTogether loops only the first file.
  return PlayTogether({{(base / SongSound).string(), musicVolume},
                       {(base / EdgeSound).string(), 0},
                       {loudest.string(), 0}},
                      true);
}

int PlayUserTone(const std::string& folder) {
  constexpr int Rate = 44100;
  constexpr double Hz = 1000;
  const std::string path = (fs::path(folder) / "user-tone-44100.wav").string();
  SF_INFO info{};
  info.samplerate = Rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return 1;
  std::vector<float> tone(Rate / 2);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.5f * static_cast<float>(
                         std::sin(2 * std::numbers::pi * Hz * static_cast<double>(i) / Rate));
  sf_writef_float(file, tone.data(), static_cast<sf_count_t>(tone.size()));
  // Closing completes the file, which PlayTogether then opens by its path.
  sf_close(file);
  const int result = PlayTogether({{path, 0}}, false);
  std::error_code error;
  // The error code keeps a failed removal from throwing; the result of the playing is returned
  // either way.
  fs::remove(path, error);
  return result;
}

int AnalyseMix(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file || info.channels < 1) {
    std::fprintf(stderr, "tripfield-program-bench: cannot read %s\n", path.c_str());
    return 1;
  }
  std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  float peak = 0;
  long clipped = 0;
  for (float v : frames) {
    peak = std::max(peak, std::abs(v));
    // libsndfile scales integer samples to the range -1 to 1, so only a float file can exceed 1.
    if (std::abs(v) > 1.0f) ++clipped;
  }
  // Zero crossings of the first channel from its first to its last sample above a tenth of
  // the peak.
  const auto channels = static_cast<std::size_t>(info.channels);
  // If the first channel never reaches a tenth of the peak, `first` stays beyond `last`: no
  // crossing is counted and no frequency printed.
  std::size_t first = frames.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < frames.size(); i += channels) {
    if (std::abs(frames[i]) < peak / 10) continue;
    first = std::min(first, i);
    last = i;
  }
  long crossings = 0;
  for (std::size_t i = first + channels; i <= last; i += channels)
    if ((frames[i - channels] < 0) != (frames[i] < 0)) ++crossings;
  const std::size_t loudFrames = first < last ? (last - first) / channels : 0;
  // The logarithm of a zero peak would be minus infinity; -200 is printed for silence.
  std::printf("mix_peak_dbfs %.2f\n", peak > 0 ? 20 * std::log10(peak) : -200.0);
  std::printf("mix_clipped_samples %ld\n", clipped);
  if (loudFrames > 0) {
    // A tone crosses zero twice a period: 1000 crossings in 24000 frames at 48000 Hz make 500
    // periods in half a second, 1000 Hz.
    std::printf("mix_loud_hz %.1f\n", static_cast<double>(crossings) / 2.0 * info.samplerate /
                                          static_cast<double>(loudFrames));
  }
  return 0;
}

}  // namespace tripfield::bench
