#include <algorithm>
#include <cmath>

#include "platform/ascii_case.h"
#include "sound/device/ds_flags.h"
#include "sound/engine/form1.h"
#include "sound/engine/wildcard_name.h"

namespace tripfield {

namespace {

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::int16_t ProtectionFor(std::int16_t DSFlags) {
  if ((DSFlags & FlagProtectAlways) != 0) return ProtectionNever;
  if ((DSFlags & FlagProtectTwoPasses) != 0) return 2;
  if ((DSFlags & FlagProtectOnePass) != 0) return 1;
  if ((DSFlags & FlagReuseFirst) != 0) return ProtectionReuseFirst;
  return 0;
}

}  // namespace

bool Form1::Attach3D(std::int16_t S) {
  const auto s = static_cast<std::size_t>(S);
  state.Slot3DBuffer[s] = device_.GetDirectSound3DBuffer(state.SlotBuffer[s]);
  bool ok = bool(state.Slot3DBuffer[s]);
  ok = device_.SetMinDistance(state.Slot3DBuffer[s], state.Default3DDistance, DS3D_IMMEDIATE) && ok;
  ok = device_.SetPosition(state.Slot3DBuffer[s], 0, 0, 0, DS3D_IMMEDIATE) && ok;
  return ok;
}

std::int16_t Form1::FreeSlot(std::int16_t R, std::int16_t F) {
  // The allocation scan: up to three passes round the ring from R + 1, each sparing playing
  // slots and those protected above the pass number. Starting at 0 is starting after the
  // last slot; the pass then ends on the last slot, not on one the ring never reaches.
  const std::int16_t limit = state.SlotLimit;
  if (limit < 1) return 0;
  if (R < 1 || R > limit) R = limit;
  std::int16_t t = 0;
  state.CurSlot = R;
  for (;;) {
    state.CurSlot = static_cast<std::int16_t>(state.CurSlot + 1);
    if (state.CurSlot > limit) state.CurSlot = 1;
    const auto cur = static_cast<std::size_t>(state.CurSlot);
    const std::int16_t protection = state.SlotProtection[cur];
    // The copy is made from F's buffer, so F itself is never freed for it.
    const bool free = state.CurSlot != F &&
                      (!state.SlotBuffer[cur] || (!IsPlaying(state.CurSlot) &&
                                                  protection < ProtectionNever && protection <= t));
    if (free) {
      std::int16_t copy = state.CurSlot;
      DeleteSound(copy);
      return state.CurSlot;
    }
    if (state.CurSlot == R && ++t == 3) return 0;
  }
}

std::int16_t Form1::PlaySound(const std::string& waveFileIn, std::int16_t Volume,
                              std::int32_t frequency, std::int16_t Pan, std::int32_t StartPosition,
                              std::int16_t DSFlags) {
  // The name.
  std::string name = waveFileIn;
  if (IsBlank(name)) return 0;
  const WildcardName wildcard = ParseWildcardName(name);
  if (wildcard.kind == WildcardName::Kind::Malformed) {
    platform_.MessageBox(
        "Wildcard wave file must have 1 to 3 digit number after asterisk. File: " + name,
        "Error in form1.playsound(", MessageIcon::None);
    return 0;
  }
  if (wildcard.kind == WildcardName::Kind::Variants) name = wildcard.Variant(platform_.Rnd());
  name = AsciiUppercase(name);

  const bool want3D = (DSFlags & Flag3D) != 0;
  const std::int16_t limit = state.SlotLimit;

  // Where the allocation scan starts: one after R.
  std::int16_t R =
      static_cast<std::int16_t>(std::floor(static_cast<double>(platform_.Rnd()) * limit) + 1);

  // Look-up. An idle slot marked reuse-first moves the scan's start onto itself.
  std::int16_t F = 0;
  for (std::int16_t i = 1; i <= limit; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (state.SlotFile[slot] == name) {
      F = i;
      state.CurSlot = F;
      break;
    }
    if (state.SlotProtection[slot] == ProtectionReuseFirst && !IsPlaying(i)) {
      R = static_cast<std::int16_t>(i - 1);
    }
  }
  const bool found = F != 0;

  if (found && (DSFlags & FlagNoOverlap) != 0 && IsPlaying(F)) return 0;

  std::int16_t S = 0;
  const bool reuse =
      found &&
      ((!IsPlaying(F) && (DSFlags & FlagFreshCopy) == 0) || (DSFlags & FlagRestart) != 0) &&
      (!want3D || state.Slot3DBuffer[static_cast<std::size_t>(F)]);
  // On the copy path every failing step marks ErrorFlag; elsewhere failures leave it alone.
  const bool copyPath = found && !reuse;
  auto step = [&](bool ok) {
    if (!ok && copyPath) globals_.ErrorFlag = true;
  };

  if (reuse) {
    S = F;
    if (want3D) {
      device_.SetPosition(state.Slot3DBuffer[static_cast<std::size_t>(S)], 0, 0, 0, DS3D_IMMEDIATE);
    }
  } else {
    S = FreeSlot(R, F);
    if (S == 0) return 0;

    // Filling slot S: a copy of the loaded buffer shares its samples and costs no file read;
    // when no copy can be made, the file is loaded again.
    const auto s = static_cast<std::size_t>(S);
    globals_.ErrorFlag = true;
    if (found) {
      globals_.ErrorFlag = false;
      state.SlotBuffer[s] = device_.DuplicateSoundBuffer(
          state.SoundDevice, state.SlotBuffer[static_cast<std::size_t>(F)]);
      step(bool(state.SlotBuffer[s]));
      if (want3D) step(Attach3D(S));
    }
    if (globals_.ErrorFlag) {
      globals_.ErrorFlag = false;
      if (OpenSound(S, name, DSFlags) == 0) return 0;
    }
    if (want3D) {
      if (state.Slot3DBuffer[s]) device_.Release(state.Slot3DBuffer[s]);
      state.Slot3DBuffer[s] = {};
      step(Attach3D(S));
    }
    state.SlotFile[s] = name;
    state.SlotProtection[s] = ProtectionFor(DSFlags);
  }

  // Settings and start.
  const auto s = static_cast<std::size_t>(S);
  const BufferRef buffer = state.SlotBuffer[s];
  if (!buffer) return 0;
  step(device_.SetVolume(buffer, std::clamp<std::int32_t>(Volume, DSBVOLUME_MIN, DSBVOLUME_MAX)));
  step(device_.SetPan(buffer, Pan));
  if (frequency > 0 && state.FreqControl) step(device_.SetFrequency(buffer, frequency));
  device_.SetCurrentPosition(buffer, static_cast<std::uint32_t>(FrameAlignedStart(StartPosition)));
  if ((DSFlags & FlagPrepareOnly) != 0) return S;
  device_.Play(buffer, (DSFlags & FlagLoop) != 0 ? DSBPLAY_LOOPING : 0);
  return S;
}

}  // namespace tripfield
