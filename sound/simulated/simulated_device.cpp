/*
 * Simulates a DirectSound-like device without producing sound: handles live in tables, and
 * playback is arithmetic on a clock. Device requests pass through Enter, which settles whether
 * they succeed and logs those that are not queries, before any state changes. A playing buffer
 * stores only the frame and time at which its current stretch began, and its position is derived
 * from these when needed. Advance therefore has to run before code relies on `playing` or `frame`,
 * since nothing else notices that a sound has reached its end.
 */
#include "sound/simulated/simulated_device.h"

#include <cmath>
#include <utility>

#include "sound/device/device_rules.h"

namespace tripfield {

using namespace device_rules;

namespace {

// Queries are asked all the time by waits; the log keeps only what changes something.
bool IsQuery(const std::string& name) {
  return name == "GetStatus" || name == "GetFrequency";
}

}  // namespace

// Returns copies in call order, refused calls included. GetStatus and GetFrequency yield nothing,
// because Enter does not log them.
std::vector<SimulatedDevice::Call> SimulatedDevice::CallsNamed(const std::string& name) const {
  std::vector<Call> found;
  for (const Call& call : calls_) {
    if (call.name == name) found.push_back(call);
  }
  return found;
}

// Decides the outcome of a request from the caller's own checks and any failure set up for that
// name. It does not look at the handle itself, so callers must do their lookups first and pass the
// verdict in `objectKnown`.
bool SimulatedDevice::Enter(const std::string& name, std::uint32_t handle, std::vector<double> args,
                            bool objectKnown) {
  bool ok = objectKnown;
  auto failure = failures_.find(name);
  if (failure != failures_.end() && failure->second != 0) {
    ok = false;
    // A positive count is used up one call at a time, so 2 fails the next two calls and then lets
    // them through; a negative count fails every call. Calls that were invalid anyway use it up
    // too.
    if (failure->second > 0) --failure->second;
  }
  if (!IsQuery(name)) calls_.push_back(Call{clock_.Now(), name, handle, std::move(args), ok});
  return ok;
}

// Null for the primary buffer as well, which is kept outside `buffers_`; methods that accept it
// test IsPrimary separately.
SimulatedDevice::Buffer* SimulatedDevice::Find(BufferRef buffer) {
  auto it = buffers_.find(buffer.id);
  return it == buffers_.end() ? nullptr : &it->second;
}

// Brings a buffer up to date with the clock. Take 1000 frames at 500 per second, started from
// frame 200 at time 10. At time 11 it has reached 700 and nothing is changed, so repeated queries
// add no rounding. At time 12 it has reached 1200: a loop continues from frame 200 with
// `startedAt` 12, while a one-shot sound is stopped and rewound. The observer is not told of such
// an end.
void SimulatedDevice::Advance(Buffer& b) {
  if (!b.playing) return;
  const double now = clock_.Now();
  const auto total = static_cast<std::uint64_t>(b.wave->Frames());
  // The margin keeps a wake at a sound's computed end from landing a hair before it.
  const auto frames =
      static_cast<std::uint64_t>(std::floor((now - b.startedAt) * b.frequency + 1e-6));
  const std::uint64_t reached = b.frame + frames;

  if (reached < total) return;
  if (b.looping) {
    b.frame = reached % total;
    b.startedAt = now;
  } else {
    // A sound that plays to its end stops there, and the next play starts from the beginning.
    b.playing = false;
    b.frame = 0;
  }
}

// Current frame of a playing buffer; for a stopped one `startedAt` is stale and the result means
// nothing. Call Advance first, so that a one-shot sound past its end is stopped rather than
// wrapped round by the modulo.
std::uint64_t SimulatedDevice::PlayedTo(const Buffer& b) const {
  const auto frames =
      static_cast<std::uint64_t>(std::floor((clock_.Now() - b.startedAt) * b.frequency));
  return (b.frame + frames) % b.wave->Frames();
}

std::optional<SimulatedDevice::BufferView> SimulatedDevice::View(BufferRef buffer) {
  Buffer* b = Find(buffer);
  if (b == nullptr) return std::nullopt;
  Advance(*b);
  bool has3D = false;
  for (const auto& [id, b3] : buffers3D_)
    has3D = has3D || b3.buffer == buffer.id;
  // The offset comes from the stored frame, which for a playing buffer is where its current
  // stretch began, not how far it has got since.
  return BufferView{b->path,      b->desc,
                    b->volume,    b->pan,
                    b->frequency, static_cast<std::uint32_t>(b->wave->file.OffsetOf(b->frame)),
                    b->playing,   b->looping,
                    has3D,        static_cast<std::size_t>(b->wave->file.bytes)};
}

// Earliest time at which a one-shot sound will run out, or null if none is playing. From frame 200
// of 1000 at 500 per second, started at time 10, the end is 10 + 800 / 500 = 11.6. In floating
// point, 11.6 - 10 times 500 falls just short of 800, which is the case the margin in Advance
// covers.
std::optional<double> SimulatedDevice::NextEndTime() {
  std::optional<double> next;
  for (auto& [id, b] : buffers_) {
    // Sounds already over are stopped here, so they cannot contribute an end time in the past.
    Advance(b);
    if (!b.playing || b.looping || b.frequency <= 0) continue;
    const auto frames = static_cast<double>(b.wave->Frames() - b.frame);
    const double end = b.startedAt + frames / b.frequency;
    if (!next || end < *next) next = end;
  }
  return next;
}

RootRef SimulatedDevice::CreateRoot() {
  if (!Enter("CreateRoot", 0, {}, true)) return {};
  RootRef root{NewId()};
  roots_.insert(root.id);
  return root;
}

DeviceRef SimulatedDevice::DirectSoundCreate(RootRef root, const std::string&) {
  // One output device, as on OpenAL Soft.
  if (!Enter("DirectSoundCreate", root.id, {},
             roots_.count(root.id) != 0 && !noCard_ && devices_.empty())) {
    return {};
  }
  DeviceRef device{NewId()};
  devices_.insert(device.id);
  return device;
}

bool SimulatedDevice::SetCooperativeLevel(DeviceRef device, std::int32_t level) {
  return Enter("SetCooperativeLevel", device.id, {double(level)},
               devices_.count(device.id) != 0 && ValidCooperativeLevel(level));
}

// Only the flags are checked and logged; the wave format is not examined here.
BufferRef SimulatedDevice::CreateSoundBuffer(DeviceRef device, const BufferDesc& desc,
                                             const WaveFormat&) {
  if (!Enter("CreateSoundBuffer", device.id, {double(desc.Flags)},
             devices_.count(device.id) != 0 && ValidBufferFlags(desc.Flags, true))) {
    return {};
  }
  // There is one primary buffer, with the flags it was first asked with.
  if (primary_.id == 0) primary_ = Primary{NewId(), desc.Flags, false};
  return BufferRef{primary_.id};
}

BufferRef SimulatedDevice::CreateSoundBufferFromFile(DeviceRef device, const std::string& path,
                                                     const BufferDesc& desc,
                                                     const WaveFormat& format) {
  if (!Enter("CreateSoundBufferFromFile", device.id,
             {double(desc.Flags), double(format.BlockAlign), double(format.AvgBytesPerSec),
              double(format.Size)},
             devices_.count(device.id) != 0 && ValidBufferFlags(desc.Flags, false))) {
    return {};
  }
  // Counts accepted requests, including those that reuse samples already decoded and those whose
  // decoding then fails.
  ++filesRead_;
  // As on OpenAL, buffers loaded from one unchanged file share its samples and their budget.
  const std::optional<FileStamp> stamp = StampOfFile(path);
  Loaded& loaded = loaded_[path];
  // The table holds the samples weakly, so they last only as long as some buffer uses them. After
  // that, or once the file's stamp changes, the next request decodes again; buffers made earlier
  // keep the old samples. A file that cannot be stamped is decoded on every request.
  std::shared_ptr<const DecodedWave> wave = loaded.wave.lock();
  if (!wave || !stamp || loaded.stamp != *stamp) {
    Result<DecodedWave> decoded = DecodeWaveFile(path, &budget_);
    if (!decoded) {
      // Enter has already logged this call as a success, and it is still the last entry, so its
      // outcome is corrected in place.
      calls_.back().ok = false;
      return {};
    }
    wave = std::make_shared<const DecodedWave>(std::move(decoded).value());
    loaded = Loaded{wave, stamp.value_or(FileStamp{})};
  }
  Buffer b;
  b.wave = std::move(wave);
  b.path = path;
  b.desc = desc;
  b.frequency = b.wave->sampleRate;
  BufferRef buffer{NewId()};
  buffers_.emplace(buffer.id, std::move(b));
  return buffer;
}

// The copy takes the original's present volume, pan and frequency, not those it was loaded with.
// Play state, position and 3D handles are not carried over.
BufferRef SimulatedDevice::DuplicateSoundBuffer(DeviceRef device, BufferRef original) {
  const Buffer* source = Find(original);
  if (!Enter("DuplicateSoundBuffer", original.id, {},
             devices_.count(device.id) != 0 && source != nullptr)) {
    return {};
  }
  Buffer copy;
  copy.wave = source->wave;  // the same samples, shared
  copy.path = source->path;
  copy.desc = source->desc;
  copy.volume = source->volume;
  copy.pan = source->pan;
  copy.frequency = source->frequency;
  BufferRef buffer{NewId()};
  buffers_.emplace(buffer.id, std::move(copy));
  return buffer;
}

void SimulatedDevice::Release(BufferRef buffer) {
  Buffer* b = Find(buffer);
  if (!Enter("Release", buffer.id, {}, b != nullptr || IsPrimary(buffer))) return;
  if (IsPrimary(buffer)) {
    primary_ = {};
    return;
  }
  // A one-shot sound that has already run out is settled first, so releasing it reports no stop.
  Advance(*b);
  // The observer is called before the erase, because View has to find the buffer. Unlike in Stop,
  // the view it receives still shows the buffer as playing.
  if (b->playing && observer_) observer_(Event::Stopped, buffer, *View(buffer));
  buffers_.erase(buffer.id);
  // 3D handles refer to their buffer by id, so they are removed with it and later calls on them
  // are refused.
  std::erase_if(buffers3D_, [&](const auto& entry) { return entry.second.buffer == buffer.id; });
}

bool SimulatedDevice::Play(BufferRef buffer, std::uint32_t flags) {
  const bool primary = IsPrimary(buffer);
  Buffer* b = Find(buffer);
  // A primary buffer plays only as a loop.
  const bool valid = ValidPlayFlags(flags) && (primary ? flags == DSBPLAY_LOOPING : b != nullptr);
  if (!Enter("Play", buffer.id, {double(flags)}, valid)) return false;
  if (primary) {
    primary_.playing = true;
    return true;
  }
  // Settled under the old looping flag, before the next line replaces it. Otherwise a loop that
  // had passed its end, now asked to play once, would count as finished instead of carrying on
  // from its wrapped position.
  Advance(*b);
  b->looping = (flags & DSBPLAY_LOOPING) != 0;
  // Playing a buffer that is already playing changes only its looping; it neither restarts nor
  // notifies the observer.
  if (!b->playing) {
    b->playing = true;
    b->startedAt = clock_.Now();
    if (observer_) observer_(Event::Started, buffer, *View(buffer));
  }
  return true;
}

bool SimulatedDevice::Stop(BufferRef buffer) {
  Buffer* b = Find(buffer);
  if (!Enter("Stop", buffer.id, {}, b != nullptr || IsPrimary(buffer))) return false;
  if (IsPrimary(buffer)) {
    primary_.playing = false;
    return true;
  }
  Advance(*b);
  if (b->playing) {
    // The position is kept, so the next Play resumes from here, whereas a sound that ran to its
    // end starts over from frame 0.
    b->frame = PlayedTo(*b);
    b->playing = false;
    if (observer_) observer_(Event::Stopped, buffer, *View(buffer));
  }
  return true;
}

std::optional<std::uint32_t> SimulatedDevice::GetStatus(BufferRef buffer) {
  Buffer* b = Find(buffer);
  if (!Enter("GetStatus", buffer.id, {}, b != nullptr || IsPrimary(buffer))) return std::nullopt;
  if (IsPrimary(buffer)) return primary_.playing ? DSBSTATUS_PLAYING : 0u;
  // Without this, a sound that has run out would still be reported as playing.
  Advance(*b);
  return b->playing ? DSBSTATUS_PLAYING : 0u;
}

bool SimulatedDevice::SetCurrentPosition(BufferRef buffer, std::uint32_t offset) {
  Buffer* b = Find(buffer);
  // The offset counts bytes in the file's own layout and is converted to a frame. An unknown
  // buffer, the primary included, gives no frame and so fails the call.
  const std::optional<std::uint64_t> frame =
      b != nullptr ? b->wave->file.FrameAt(offset) : std::nullopt;
  if (!Enter("SetCurrentPosition", buffer.id, {double(offset)}, frame.has_value())) return false;
  // Settled before the jump: a one-shot sound whose end has passed stays stopped at the new
  // position, while one still playing carries on from it.
  Advance(*b);
  b->frame = *frame;
  b->startedAt = clock_.Now();
  return true;
}

bool SimulatedDevice::SetVolume(BufferRef buffer, std::int32_t volume) {
  Buffer* b = Find(buffer);
  // The buffer must have been created with the matching control flag, as for pan and frequency
  // below. The primary buffer is refused.
  if (!Enter("SetVolume", buffer.id, {double(volume)},
             b != nullptr && (b->desc.Flags & DSBCAPS_CTRLVOLUME) != 0 && ValidVolume(volume))) {
    return false;
  }
  b->volume = volume;
  return true;
}

bool SimulatedDevice::SetPan(BufferRef buffer, std::int32_t pan) {
  Buffer* b = Find(buffer);
  if (!Enter("SetPan", buffer.id, {double(pan)},
             b != nullptr && (b->desc.Flags & DSBCAPS_CTRLPAN) != 0 && ValidPan(pan))) {
    return false;
  }
  b->pan = pan;
  return true;
}

bool SimulatedDevice::SetFrequency(BufferRef buffer, std::int32_t frequency) {
  Buffer* b = Find(buffer);
  if (!Enter("SetFrequency", buffer.id, {double(frequency)},
             b != nullptr && (b->desc.Flags & DSBCAPS_CTRLFREQUENCY) != 0 &&
                 ValidFrequency(frequency))) {
    return false;
  }
  // The position so far was reached at the old rate.
  Advance(*b);
  // Position is elapsed time multiplied by the current rate, so a new stretch has to begin at the
  // change. A sound started from frame 0 at time 10 at 500 per second, then set to 1000 at time
  // 11, restarts its count from frame 500 and is at 750 by 11.25; without this it would appear to
  // be at 1250.
  if (b->playing) {
    b->frame = PlayedTo(*b);
    b->startedAt = clock_.Now();
  }
  b->frequency = frequency == DSBFREQUENCY_ORIGINAL ? b->wave->sampleRate : frequency;
  return true;
}

std::optional<std::uint32_t> SimulatedDevice::GetFrequency(BufferRef buffer) {
  Buffer* b = Find(buffer);
  if (!Enter("GetFrequency", buffer.id, {},
             b != nullptr && (b->desc.Flags & DSBCAPS_CTRLFREQUENCY) != 0)) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(b->frequency);
}

// The format is validated and logged but not stored, so it has no effect on playback.
bool SimulatedDevice::SetFormat(BufferRef primary, const WaveFormat& format) {
  return Enter(
      "SetFormat", primary.id,
      {double(format.Channels), double(format.SamplesPerSec), double(format.BitsPerSample)},
      IsPrimary(primary) && ValidPrimaryFormat(format));
}

ListenerRef SimulatedDevice::GetDirectSound3DListener(BufferRef primary) {
  if (!Enter("GetDirectSound3DListener", primary.id, {},
             IsPrimary(primary) && (primary_.flags & DSBCAPS_CTRL3D) != 0)) {
    return {};
  }
  // Repeated requests return the same listener handle, unlike GetDirectSound3DBuffer, which makes
  // a new one each time.
  if (listener_ == 0) listener_ = NewId();
  return ListenerRef{listener_};
}

// Validated and logged only, like the rolloff factor and orientation below: no value is stored, so
// CommitDeferredSettings has nothing to apply for them.
bool SimulatedDevice::SetDistanceFactor(ListenerRef listener, float factor, std::int32_t apply) {
  return Enter("SetDistanceFactor", listener.id, {double(factor), double(apply)},
               IsListener(listener) && ValidApply(apply) && ValidDistanceFactor(factor));
}

bool SimulatedDevice::SetRolloffFactor(ListenerRef listener, float factor, std::int32_t apply) {
  return Enter("SetRolloffFactor", listener.id, {double(factor), double(apply)},
               IsListener(listener) && ValidApply(apply) && ValidRolloffFactor(factor));
}

bool SimulatedDevice::SetListenerPosition(ListenerRef listener, float x, float y, float z,
                                          std::int32_t apply) {
  if (!Enter("SetListenerPosition", listener.id, {x, y, z, double(apply)},
             IsListener(listener) && ValidApply(apply) && UsablePoint(x, y, z))) {
    return false;
  }
  // An immediate position leaves a deferred one waiting. Deferring x = 5, setting x = 7
  // immediately and then committing ends at 5. A second deferred position replaces the first.
  if (apply == DS3D_IMMEDIATE) {
    listenerPosition_ = {x, y, z};
  } else {
    listenerDeferred_ = Position3D{x, y, z};
  }
  return true;
}

bool SimulatedDevice::SetListenerOrientation(ListenerRef listener, float frontX, float frontY,
                                             float frontZ, float topX, float topY, float topZ,
                                             std::int32_t apply) {
  return Enter("SetListenerOrientation", listener.id,
               {frontX, frontY, frontZ, topX, topY, topZ, double(apply)},
               IsListener(listener) && ValidApply(apply) &&
                   ValidOrientation(frontX, frontY, frontZ, topX, topY, topZ));
}

// Applies what is pending for the listener and for all 3D buffers together. Each exchange empties
// the pending value as it is read, so a second commit changes nothing unless something new was
// deferred.
bool SimulatedDevice::CommitDeferredSettings(ListenerRef listener) {
  if (!Enter("CommitDeferredSettings", listener.id, {}, IsListener(listener))) {
    return false;
  }
  if (listenerDeferred_) listenerPosition_ = *std::exchange(listenerDeferred_, std::nullopt);
  for (auto& [id, b3] : buffers3D_) {
    if (b3.deferred) b3.applied = *std::exchange(b3.deferred, std::nullopt);
    if (b3.deferredMinDistance) {
      b3.minDistance = *std::exchange(b3.deferredMinDistance, std::nullopt);
    }
  }
  return true;
}

Buffer3DRef SimulatedDevice::GetDirectSound3DBuffer(BufferRef buffer) {
  const Buffer* b = Find(buffer);
  if (!Enter("GetDirectSound3DBuffer", buffer.id, {},
             b != nullptr && (b->desc.Flags & DSBCAPS_CTRL3D) != 0)) {
    return {};
  }
  Buffer3DRef buffer3D{NewId()};
  // Starts at the origin with a minimum distance of 1 and nothing pending. Each handle has its own
  // placement, even when two refer to the same buffer.
  buffers3D_.emplace(buffer3D.id, Buffer3D{buffer.id, {}, std::nullopt, 1, std::nullopt});
  return buffer3D;
}

// Removes only the 3D handle; the sound buffer stays and keeps playing. The separate name lets the
// log and planned failures tell this from releasing a buffer.
void SimulatedDevice::Release(Buffer3DRef buffer3D) {
  if (!Enter("Release3D", buffer3D.id, {}, buffers3D_.count(buffer3D.id) != 0)) return;
  buffers3D_.erase(buffer3D.id);
}

bool SimulatedDevice::SetPosition(Buffer3DRef buffer3D, float x, float y, float z,
                                  std::int32_t apply) {
  // Looked up before Enter so that the handle test can come first in the condition; the iterator
  // is used only once that test has passed.
  auto it = buffers3D_.find(buffer3D.id);
  if (!Enter("SetPosition", buffer3D.id, {x, y, z, double(apply)},
             it != buffers3D_.end() && ValidApply(apply) && UsablePoint(x, y, z))) {
    return false;
  }
  if (apply == DS3D_IMMEDIATE) {
    it->second.applied = {x, y, z};
  } else {
    it->second.deferred = Position3D{x, y, z};
  }
  return true;
}

bool SimulatedDevice::SetMinDistance(Buffer3DRef buffer3D, float distance, std::int32_t apply) {
  auto it = buffers3D_.find(buffer3D.id);
  if (!Enter("SetMinDistance", buffer3D.id, {double(distance), double(apply)},
             it != buffers3D_.end() && ValidApply(apply) && ValidMinDistance(distance))) {
    return false;
  }
  if (apply == DS3D_IMMEDIATE) {
    it->second.minDistance = distance;
  } else {
    it->second.deferredMinDistance = distance;
  }
  return true;
}

// Deferred positions do not show here until they are committed. The lookup bypasses Enter, so it
// is not logged and cannot be made to fail.
std::optional<SimulatedDevice::Position3D> SimulatedDevice::AppliedPosition(
    Buffer3DRef buffer3D) const {
  auto it = buffers3D_.find(buffer3D.id);
  if (it == buffers3D_.end()) return std::nullopt;
  return it->second.applied;
}

}  // namespace tripfield
