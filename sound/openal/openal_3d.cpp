/*
 * Carries DirectSound's 3D listener and 3D buffer calls over to OpenAL. A setter checks its handle
 * and values, then either parks the value as pending, for DS3D_DEFERRED, or stores it and applies
 * it at once. CommitDeferredSettings moves the pending values into place and applies them
 * together. Listener placement goes out through ApplyListener, while buffer settings go through
 * ApplyMix, which also reads the listener state.
 */
#include <cmath>
#include <tuple>

#include "sound/device/device_rules.h"
#include "sound/openal/openal_device.h"
#include "sound/openal/openal_state.h"

namespace tripfield {

namespace {

using device_rules::ValidApply;

bool Usable(const Vec3& v) {
  return device_rules::UsablePoint(v.x, v.y, v.z);
}

// Moves a parked value into place and clears it, so a later commit does not apply it again. With
// nothing parked, the current value stays.
template <typename T>
void Take(std::optional<T>& pending, T& value) {
  if (pending) value = *pending;
  pending.reset();
}

// OpenAL keeps the rolloff factor on each source, not on the listener, so a change has to be
// applied to the 3D buffers one by one.
void Apply3DBuffers(OpenAlState& s) {
  for (auto& [id, buffer] : s.buffers) {
    if (buffer->is3D) ApplyMix(*buffer, s.listener);
  }
}

}  // namespace

void ApplyListener(const OpenAlState& s) {
  const ListenerState& l = s.listener;
  // DirectSound's z axis points forward and OpenAL's points backward, so z changes sign: a
  // listener at (1, 0, 5) is sent as (1, 0, -5). The front and top vectors need the same flip, or
  // the listener would face the wrong way.
  alListener3f(AL_POSITION, l.position.x, l.position.y, -l.position.z);
  const ALfloat orientation[6] = {l.front.x, l.front.y, -l.front.z, l.top.x, l.top.y, -l.top.z};
  alListenerfv(AL_ORIENTATION, orientation);
  // The distance factor changes no loudness in DirectSound (distances and the minimum distance
  // share one unit); only OpenAL Soft's distance-based effects need it.
  if (s.hasEfx) alListenerf(AL_METERS_PER_UNIT, l.distanceFactor);
}

ListenerRef OpenAlDevice::GetDirectSound3DListener(BufferRef primary) {
  OpenAlState& s = *state_;
  // Only a primary buffer created with DSBCAPS_CTRL3D has a listener.
  if (!s.IsPrimary(primary) || (s.primaryFlags & DSBCAPS_CTRL3D) == 0) return {};
  // The id is made once and handed out again on later calls, so all callers share one listener
  // state.
  if (s.listenerId == 0) s.listenerId = s.NewId();
  return ListenerRef{s.listenerId};
}

bool OpenAlDevice::SetDistanceFactor(ListenerRef listener, float factor, std::int32_t apply) {
  OpenAlState& s = *state_;
  if (!s.IsListener(listener) || !ValidApply(apply)) return false;
  // These checks come before the deferred branch, so a bad factor is refused when it is set and
  // not at the commit.
  if (!device_rules::ValidDistanceFactor(factor) || !s.MakeCurrent()) return false;
  if (apply == DS3D_DEFERRED) {
    s.listener.pendingDistanceFactor = factor;
    return true;
  }
  s.listener.distanceFactor = factor;
  // An immediate value replaces a parked one; left in place, the older value would come back at
  // the next commit. The other setters clear theirs for the same reason.
  s.listener.pendingDistanceFactor.reset();
  ApplyListener(s);
  return AlOk();
}

bool OpenAlDevice::SetRolloffFactor(ListenerRef listener, float factor, std::int32_t apply) {
  OpenAlState& s = *state_;
  if (!s.IsListener(listener) || !ValidApply(apply)) return false;
  if (!device_rules::ValidRolloffFactor(factor) || !s.MakeCurrent()) return false;
  if (apply == DS3D_DEFERRED) {
    s.listener.pendingRolloffFactor = factor;
    return true;
  }
  s.listener.rolloffFactor = factor;
  s.listener.pendingRolloffFactor.reset();
  // The listener's OpenAL settings do not include rolloff, so the buffers are refreshed here
  // instead of calling ApplyListener.
  Apply3DBuffers(s);
  return AlOk();
}

bool OpenAlDevice::SetListenerPosition(ListenerRef listener, float x, float y, float z,
                                       std::int32_t apply) {
  OpenAlState& s = *state_;
  const Vec3 position{x, y, z};
  if (!s.IsListener(listener) || !ValidApply(apply) || !Usable(position)) return false;
  if (!s.MakeCurrent()) return false;
  if (apply == DS3D_DEFERRED) {
    s.listener.pendingPosition = position;
    return true;
  }
  s.listener.position = position;
  s.listener.pendingPosition.reset();
  ApplyListener(s);
  return AlOk();
}

bool OpenAlDevice::SetListenerOrientation(ListenerRef listener, float frontX, float frontY,
                                          float frontZ, float topX, float topY, float topZ,
                                          std::int32_t apply) {
  OpenAlState& s = *state_;
  const Vec3 front{frontX, frontY, frontZ};
  const Vec3 top{topX, topY, topZ};
  // Front and top are checked as a pair, and are parked and committed as a pair too, so a commit
  // cannot combine vectors that were never checked together.
  if (!s.IsListener(listener) || !ValidApply(apply) ||
      !device_rules::ValidOrientation(frontX, frontY, frontZ, topX, topY, topZ)) {
    return false;
  }
  if (!s.MakeCurrent()) return false;
  if (apply == DS3D_DEFERRED) {
    s.listener.pendingOrientation = std::pair{front, top};
    return true;
  }
  s.listener.front = front;
  s.listener.top = top;
  s.listener.pendingOrientation.reset();
  ApplyListener(s);
  return AlOk();
}

bool OpenAlDevice::CommitDeferredSettings(ListenerRef listener) {
  OpenAlState& s = *state_;
  // A commit refused here leaves the pending values parked for a later one.
  if (!s.IsListener(listener) || !s.MakeCurrent()) return false;
  ListenerState& l = s.listener;
  Take(l.pendingPosition, l.position);
  if (l.pendingOrientation) std::tie(l.front, l.top) = *l.pendingOrientation;
  l.pendingOrientation.reset();
  Take(l.pendingDistanceFactor, l.distanceFactor);
  Take(l.pendingRolloffFactor, l.rolloffFactor);
  // All pending values are moved before anything is applied, because ApplyMix works from both the
  // buffer and the listener: applying earlier would mix new positions with an old rolloff factor.
  for (auto& [id, buffer] : s.buffers) {
    Take(buffer->spatial.pendingPosition, buffer->spatial.position);
    Take(buffer->spatial.pendingMinDistance, buffer->spatial.minDistance);
  }
  // Everything changes in the same mix.
  alDeferUpdatesSOFT();
  ApplyListener(s);
  Apply3DBuffers(s);
  // Releases the updates held since alDeferUpdatesSOFT; the two calls must stay paired, with no
  // return between them.
  alProcessUpdatesSOFT();
  return AlOk();
}

Buffer3DRef OpenAlDevice::GetDirectSound3DBuffer(BufferRef buffer) {
  OpenAlState& s = *state_;
  SoundBuffer* b = s.Find(buffer);
  // A 3D view needs a buffer created with DSBCAPS_CTRL3D that plays through exactly one source.
  if (!b || (b->flags & DSBCAPS_CTRL3D) == 0 || b->sources.size() != 1) return {};
  // Marked before the mix is applied, and from then on Apply3DBuffers includes this buffer.
  b->is3D = true;
  ApplyMix(*b, s.listener);
  if (!AlOk()) return {};
  const std::uint32_t id = s.NewId();
  // The handle maps to the sound buffer's id and owns no sound itself. Each successful call adds a
  // new handle, even for the same buffer.
  s.buffers3D.emplace(id, buffer.id);
  return Buffer3DRef{id};
}

// Only the handle goes: the sound buffer, its 3D mark and its spatial values remain.
void OpenAlDevice::Release(Buffer3DRef buffer3D) {
  state_->buffers3D.erase(buffer3D.id);
}

bool OpenAlDevice::SetPosition(Buffer3DRef buffer3D, float x, float y, float z,
                               std::int32_t apply) {
  const Vec3 position{x, y, z};
  if (!ValidApply(apply) || !Usable(position)) return false;
  SoundBuffer* b = state_->Find(buffer3D);
  if (!b) return false;
  // A deferred position changes nothing audible until CommitDeferredSettings, which is reached
  // through the listener and commits all buffers together.
  if (apply == DS3D_DEFERRED) {
    b->spatial.pendingPosition = position;
    return true;
  }
  b->spatial.position = position;
  b->spatial.pendingPosition.reset();
  ApplyMix(*b, state_->listener);
  return AlOk();
}

bool OpenAlDevice::SetMinDistance(Buffer3DRef buffer3D, float distance, std::int32_t apply) {
  if (!ValidApply(apply) || !device_rules::ValidMinDistance(distance)) return false;
  SoundBuffer* b = state_->Find(buffer3D);
  if (!b) return false;
  if (apply == DS3D_DEFERRED) {
    b->spatial.pendingMinDistance = distance;
    return true;
  }
  b->spatial.minDistance = distance;
  b->spatial.pendingMinDistance.reset();
  // The minimum distance belongs to this buffer alone, so only its own mix is renewed.
  ApplyMix(*b, state_->listener);
  return AlOk();
}

}  // namespace tripfield
