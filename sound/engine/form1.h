#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/globals.h"
#include "platform/platform.h"
#include "sound/device/audio_device.h"
#include "sound/engine/engine_state.h"
#include "sound/engine/file_lookup.h"

namespace tripfield {

// The game's window object and the sound engine it carries. Operations that the engine reports
// to its caller throw RuntimeFailure; every other failing step is skipped, as each operation
// says.
class Form1 {
 public:
  Form1(Platform& platform, AudioDevice& device, Globals& globals)
      : platform_(platform), device_(device), globals_(globals) {}

  // Loading a sound file into a slot: 1 when the slot now holds it, 0 when not.
  std::int32_t OpenSound(std::int16_t i, const std::string& WaveFile, std::int16_t DSFlags);
  // Plays a sound by file name; answers its slot, or 0 when nothing was started.
  std::int16_t PlaySound(const std::string& waveFileIn, std::int16_t Volume, std::int32_t frequency,
                         std::int16_t Pan, std::int32_t StartPosition, std::int16_t DSFlags);
  // Plays recordings one after another as one phrase, in a slot of its own, when the device says
  // them together itself (a voice that speaks their texts); answers the slot, or 0, having
  // changed nothing, when the device cannot.
  std::int16_t PlayPhrase(const std::vector<std::string_view>& files);

  // Sounds are loaded from this folder of AppPath (such as "fast/") where it has the file, else
  // from AppPath itself; empty, as at start, is AppPath alone. The slots holding a sound that
  // the old or the new folder has are released, so the next play of it loads the file now chosen.
  void PreferFolder(const std::string& folder);

  // Device set-up and the slot table.
  void DSInit();
  void DeleteSound(std::int16_t& index);
  bool IsPlaying(std::int16_t index);
  void StopPlay(std::int32_t index);
  void ShutdownForm1();

  // Slot controls and replay.
  void SetVolume(std::int16_t index, std::int16_t Volume);
  void SetPan(std::int16_t index, std::int16_t Pan);
  void SetFrequency(std::int16_t index, std::int32_t frequency);
  std::int32_t GetFrequency(std::int16_t index);
  void SetStartPosition(std::int16_t index);
  void PlayOpenedSound(std::int16_t index, std::int32_t StartPosition, std::int16_t DSFlags);

  // 3D: x right, z forward, in one horizontal plane; angles in degrees.
  void ListenerPosition(float x, float z);
  void ListenerOrientation(float angle);
  void SetPosition(std::int16_t i, float x, float y, std::int16_t deferred);
  void Commit3D();
  void ConvertToVector(float angle, float& x, float& z);

  // Masks every wave file of AppPath and writes their index; the game never calls it.
  void EncodeWaveFiles();

  EngineState state;

 private:
  // Gives slot S its 3D buffer at the listener's own place; false when a step failed.
  bool Attach3D(std::int16_t S);
  // PlaySound's allocation scan from after R, sparing F: the slot freed for a new sound, or 0.
  std::int16_t FreeSlot(std::int16_t R, std::int16_t F);
  // The buffer description and format record OpenSound asks the device for.
  void DescribeBuffer(std::int16_t DSFlags, BufferDesc& desc, WaveFormat& format) const;

  // The file a sound name of AppPath is loaded from: the preferred folder's, else AppPath's.
  std::string SoundPath(const std::string& name);

  Platform& platform_;
  AudioDevice& device_;
  Globals& globals_;
  FileLookup files_;
  std::string preferred_;
};

}  // namespace tripfield
