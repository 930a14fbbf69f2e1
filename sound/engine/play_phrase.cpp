#include <cmath>

#include "sound/engine/form1.h"

namespace tripfield {

std::int16_t Form1::PlayPhrase(const std::vector<std::string_view>& files) {
  if (files.empty() || !state.SoundDevice) return 0;
  std::vector<std::string> paths;
  for (std::string_view file : files)
    paths.push_back(SoundPath(std::string(file)));
  BufferDesc desc;
  WaveFormat format;
  DescribeBuffer(0, desc, format);
  const BufferRef buffer = device_.CreatePhraseBuffer(state.SoundDevice, paths, desc, format);
  if (!buffer) return 0;

  // Each recording played alone draws the start of its slot scan: the same draws leave the
  // random numbers after the phrase, and so the boards to come, as the recordings would.
  const std::int16_t R = static_cast<std::int16_t>(
      std::floor(static_cast<double>(platform_.Rnd()) * state.SlotLimit) + 1);
  for (std::size_t i = 1; i < files.size(); ++i)
    platform_.Rnd();
  const std::int16_t S = FreeSlot(R, 0);
  if (S == 0) {
    device_.Release(buffer);
    return 0;
  }
  const auto s = static_cast<std::size_t>(S);
  state.SlotBuffer[s] = buffer;
  state.SlotDesc[s] = desc;
  state.SlotFormat[s] = format;
  // Named for its recordings, as a slot with a buffer always is; PlaySound, which asks for one
  // file, never finds it.
  std::string name;
  for (std::string_view file : files)
    name += (name.empty() ? "" : "+") + std::string(file);
  state.SlotFile[s] = name;
  state.SlotProtection[s] = 0;
  device_.Play(buffer, 0);
  return S;
}

}  // namespace tripfield
