// One table of device calls and what they answer, run on the simulated device and on OpenAL
// Soft's loopback device: the scenario tests stand on the first, the player hears the second.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/sound_back_ends.h"
#include "platform/simulated/virtual_clock.h"
#include "sound/openal/openal_device.h"
#include "sound/simulated/simulated_device.h"
#include "tone_files.h"

namespace tripfield::test {
namespace {

constexpr std::uint32_t Volume = DSBCAPS_CTRLVOLUME;
constexpr std::uint32_t Pan = DSBCAPS_CTRLPAN;
constexpr std::uint32_t Frequency = DSBCAPS_CTRLFREQUENCY;
constexpr std::uint32_t All = DSBCAPS_STATIC | Volume | Pan | Frequency;
constexpr std::uint32_t All3D = All | DSBCAPS_CTRL3D;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// Small enough that two of the long tone's loads do not fit.
constexpr std::uint64_t Budget = 128 * 1024;
// The rates agree with each other: 2 channels of 16 bits make a 4-byte frame, and 22050 frames a
// second make 88200 bytes.
constexpr WaveFormat MixFormat{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 24, 0};

// A device set up as the engine sets it up, over a folder of tones: "short" (0.25 s 16-bit mono,
// 11025 bytes), "long" and "long2" (1.6 s, 70560 bytes), "stereo", "24bit" and "float" (0.25 s
// mono). Time passes on the virtual clock, or by mixing the loopback.
struct World {
  TempFolder folder;
  // Not owned. The test declares the device, or what holds it, before the World, so it outlives
  // every ref kept here.
  AudioDevice* device = nullptr;
  // Lets the given number of seconds go by for the device: the simulated one has its clock
  // advanced, the loopback renders that much sound.
  std::function<void(double)> pass;
  RootRef root;
  DeviceRef card;
  BufferRef primary;
  ListenerRef listener;

  std::string Path(const std::string& name) const {
    return (folder.Path() / (name + ".wav")).string();
  }
  // The same format goes along with every file, whatever the file holds; the frequency and
  // position rows show that the file's own rate and frame size count.
  BufferRef Load(const std::string& name, std::uint32_t flags = All) {
    return device->CreateSoundBufferFromFile(card, Path(name), BufferDesc{flags}, MixFormat);
  }
  // Compares the whole status, so this holds for loops too, which report no further bit. A
  // released buffer has no status, and an empty optional equals no value, so it counts as not
  // playing.
  bool Playing(BufferRef b) { return device->GetStatus(b) == DSBSTATUS_PLAYING; }
};

// The answers of a row's calls, in order: 1 or 0 for each success or failure, a number for a
// value, "-" for none.
struct Answers {
  std::string text;
  // Rows chain device calls with <<, and C++17 evaluates the left operand before the right one.
  // The calls therefore run in the order written, and a later answer may depend on an earlier
  // call.
  Answers& operator<<(bool ok) { return Add(ok ? "1" : "0"); }
  // A status of 0 and a missing status stay apart: the first reads "0", the second "-".
  Answers& operator<<(std::optional<std::uint32_t> value) {
    return Add(value ? std::to_string(*value) : "-");
  }
  // Each kind of ref is a Handle with its own tag, so one template takes them all and records just
  // whether the ref is set.
  template <typename Tag>
  Answers& operator<<(Handle<Tag> handle) {
    return Add(handle ? "1" : "0");
  }
  Answers& Add(const std::string& item) {
    text += text.empty() ? item : " " + item;
    return *this;
  }
};

// A row's calls get a World of their own for each device, so a row may release the primary buffer
// or use up the budget without touching the next.
struct Row {
  const char* name;
  std::function<void(World&, Answers&)> calls;
  const char* answers;
};

const Row Rows[] = {
    // Creation.
    {"set-up calls outside their rules",
     [](World& w, Answers& a) {
       // Set-up has already made a device from this root, so asking for another fails. The last
       // two calls try a buffer without the primary flag and a primary one with an extra flag bit.
       a << w.device->SetCooperativeLevel(w.card, 0) << w.device->SetCooperativeLevel(w.card, 5)
         << w.device->DirectSoundCreate(w.root, "")
         << w.device->CreateSoundBuffer(w.card, BufferDesc{DSBCAPS_STATIC}, MixFormat)
         << w.device->CreateSoundBuffer(w.card, BufferDesc{DSBCAPS_PRIMARYBUFFER | 0x4000},
                                        MixFormat);
     },
     "0 0 0 0 0"},
    {"the primary buffer's format",
     [](World& w, Answers& a) {
       WaveFormat odd = MixFormat;
       // Two 16-bit channels need a frame of 4 bytes, so 3 contradicts the other fields. The last
       // call shows that a loaded buffer takes no format at all, not even a good one.
       odd.BlockAlign = 3;
       a << w.device->SetFormat(w.primary, MixFormat) << w.device->SetFormat(w.primary, odd)
         << w.device->SetFormat(w.Load("short"), MixFormat);
     },
     "1 0 0"},
    {"a buffer from a file with each flag",
     [](World& w, Answers& a) {
       for (std::uint32_t flags : {0u, DSBCAPS_STATIC, DSBCAPS_LOCSOFTWARE, DSBCAPS_CTRL3D,
                                   Frequency, Pan, Volume, All3D | DSBCAPS_LOCSOFTWARE})
         a << w.Load("short", flags);
       // Three refusals: a file cannot fill the primary buffer, an extra flag bit is not ignored,
       // and a path without a file gives an empty ref.
       a << w.Load("short", DSBCAPS_PRIMARYBUFFER) << w.Load("short", All | 0x4000)
         << w.Load("missing");
     },
     "1 1 1 1 1 1 1 1 0 0 0"},
    {"a 3D listener needs a primary buffer with 3D control",
     [](World& w, Answers& a) {
       // Asked again, the primary buffer is the one there is, with the flags it was made with.
       a << (w.device->CreateSoundBuffer(w.card, BufferDesc{DSBCAPS_PRIMARYBUFFER}, MixFormat) ==
             w.primary);
       // The release has to come first: while the old primary buffer exists, a new request returns
       // it together with its 3D control, and the listener would be granted.
       w.device->Release(w.primary);
       const BufferRef plain =
           w.device->CreateSoundBuffer(w.card, BufferDesc{DSBCAPS_PRIMARYBUFFER}, MixFormat);
       a << plain << w.device->GetDirectSound3DListener(plain)
         << w.device->GetDirectSound3DListener(w.Load("short"));
     },
     "1 1 0 0"},
    // Controls and their ranges.
    {"volume",
     [](World& w, Answers& a) {
       const BufferRef b = w.Load("short");
       // The range is -10000 to 0 with both ends included; one step beyond either end is refused.
       // Without the volume flag even 0 is refused.
       for (std::int32_t v : {0, -10000, -5000, 1, -10001})
         a << w.device->SetVolume(b, v);
       a << w.device->SetVolume(w.Load("short", All & ~Volume), 0);
     },
     "1 1 1 0 0 0"},
    {"pan",
     [](World& w, Answers& a) {
       const BufferRef b = w.Load("short");
       // Both ends, -10000 and 10000, are allowed, and one step outside is refused. The control
       // flag is needed even to set the centre.
       for (std::int32_t p : {0, -10000, 10000, -10001, 10001})
         a << w.device->SetPan(b, p);
       a << w.device->SetPan(w.Load("short", All & ~Pan), 0);
     },
     "1 1 1 0 0 0"},
    {"frequency",
     [](World& w, Answers& a) {
       const BufferRef b = w.Load("short");
       // 100 and 200000 are the ends of the range. The three refused values leave the last good
       // one in place, so the frequency read afterwards is 200000.
       for (std::int32_t f : {100, 200000, 99, 200001, -1}) {
         a << w.device->SetFrequency(b, f);
       }
       // The original frequency is the file's own, 22050, and not the one set before.
       a << w.device->GetFrequency(b) << w.device->SetFrequency(b, DSBFREQUENCY_ORIGINAL)
         << w.device->GetFrequency(b);
       // Without frequency control the buffer refuses even its own rate, and reading the frequency
       // gives no value.
       const BufferRef fixed = w.Load("short", All & ~Frequency);
       a << w.device->SetFrequency(fixed, 22050) << w.device->GetFrequency(fixed);
     },
     "1 1 0 0 0 200000 1 22050 0 -"},
    {"positions within the sound",
     [](World& w, Answers& a) {
       const BufferRef b = w.Load("short");
       // Positions are bytes. With 11025 bytes of sound, 11024 is accepted and 11026 refused. The
       // largest unsigned value is refused as well, so it is not taken for -1.
       a << w.device->SetCurrentPosition(b, 0) << w.device->SetCurrentPosition(b, 11024)
         << w.device->SetCurrentPosition(b, 11026) << w.device->SetCurrentPosition(b, 0xFFFFFFFF);
     },
     "1 1 0 0"},
    {"play flags, and the primary buffer plays only as a loop",
     [](World& w, Answers& a) {
       const BufferRef b = w.Load("short");
       // An unknown play flag fails without starting the buffer. Set-up left the primary buffer
       // looping, so Stop is what brings its status to 0; playing it as a loop again gives 1, with
       // no extra bit for looping.
       a << w.device->Play(b, 2) << w.Playing(b) << w.device->Play(w.primary, 0)
         << w.device->Stop(w.primary) << w.device->GetStatus(w.primary)
         << w.device->Play(w.primary, DSBPLAY_LOOPING) << w.device->GetStatus(w.primary);
     },
     "0 0 0 1 0 1 1"},
    // Playing.
    {"plays for its length and stops at its end",
     [](World& w, Answers& a) {
       const BufferRef b = w.Load("short");
       a << w.device->GetStatus(b) << w.device->Play(b, 0);
       // 0.2 s is within the 0.25 s tone; the next 0.1 s takes it to 0.3 s, past the end.
       w.pass(0.2);
       a << w.device->GetStatus(b);
       w.pass(0.1);
       a << w.device->GetStatus(b);
     },
     "0 1 1 0"},
    {"stop keeps the position, a loop plays on",
     [](World& w, Answers& a) {
       const BufferRef b = w.Load("short");
       const BufferRef loop = w.Load("short");
       w.device->Play(b, 0);
       w.device->Play(loop, DSBPLAY_LOOPING);
       w.pass(0.15);
       // Stopping a buffer that is already stopped succeeds too.
       a << w.device->Stop(b) << w.device->Stop(b) << w.device->GetStatus(b);
       w.pass(0.5);
       // The loop has run 0.65 s by now, well over its 0.25 s length. The other buffer takes up
       // again at 0.15 s.
       a << w.device->Play(b, 0) << w.Playing(loop);
       w.pass(0.05);
       a << w.device->GetStatus(b);
       // Reaches 0.15 + 0.05 + 0.1 = 0.3 s, past the end. Had the position been lost at the stop,
       // the buffer would be at 0.15 s and still playing.
       w.pass(0.1);
       a << w.device->GetStatus(b);
     },
     "1 1 0 1 1 1 0"},
    {"start positions count in the file's own frames",
     [](World& w, Answers& a) {
       // 0.15 s into each: 0.1 s left to play.
       for (auto [name, bytes] :
            {std::pair{"short", 2}, {"stereo", 4}, {"24bit", 3}, {"float", 4}}) {
         const BufferRef b = w.Load(name);
         // 3307 frames at 22050 Hz are 0.15 s. The 24-bit file needs 3307 * 3 = 9921 bytes for
         // that; read as 16-bit frames, these would be 4960 frames, or 0.225 s, and the sound
         // would end before the first check.
         a << w.device->SetCurrentPosition(b, static_cast<std::uint32_t>(3307 * bytes))
           << w.device->Play(b, 0);
         w.pass(0.08);
         a << w.Playing(b);
         w.pass(0.04);
         a << w.Playing(b);
       }
     },
     "1 1 1 0 1 1 1 0 1 1 1 0 1 1 1 0"},
    {"a higher frequency plays faster",
     [](World& w, Answers& a) {
       const BufferRef b = w.Load("short");
       // Twice the file's 22050 Hz plays the 0.25 s tone in 0.125 s, so it sounds at 0.1 s and has
       // ended at 0.14 s.
       a << w.device->SetFrequency(b, 44100) << w.device->Play(b, 0);
       w.pass(0.1);
       a << w.Playing(b);
       w.pass(0.04);
       a << w.Playing(b);
     },
     "1 1 1 0"},
    // Copies and release.
    {"a copy keeps the settings and plays on its own",
     [](World& w, Answers& a) {
       const BufferRef b = w.Load("short");
       // Half the rate stretches the tone to 0.5 s. The copy is still playing after 0.3 s only if
       // it took over this setting, since at the file's rate it would have ended at 0.25 s.
       w.device->SetFrequency(b, 11025);
       const BufferRef copy = w.device->DuplicateSoundBuffer(w.card, b);
       a << copy << w.device->GetFrequency(copy) << w.device->Play(copy, 0) << w.Playing(b);
       // The copy must outlive its source, while the released source can no longer be copied.
       w.device->Release(b);
       w.pass(0.3);
       a << w.Playing(copy) << w.device->DuplicateSoundBuffer(w.card, b)
         << w.device->DuplicateSoundBuffer(DeviceRef{}, copy);
     },
     "1 11025 1 0 1 0 0"},
    {"a released buffer answers nothing",
     [](World& w, Answers& a) {
       const BufferRef b = w.Load("short", All3D);
       // The 3D ref is taken before the release to show that it stops answering along with its
       // buffer. The values passed below would be accepted by a live buffer.
       const Buffer3DRef b3 = w.device->GetDirectSound3DBuffer(b);
       w.device->Release(b);
       a << w.device->Play(b, 0) << w.device->Stop(b) << w.device->GetStatus(b)
         << w.device->SetVolume(b, 0) << w.device->SetPan(b, 0) << w.device->SetFrequency(b, 0)
         << w.device->GetFrequency(b) << w.device->SetCurrentPosition(b, 0)
         << w.device->SetPosition(b3, 1, 0, 0, DS3D_IMMEDIATE)
         << w.device->SetMinDistance(b3, 1, DS3D_IMMEDIATE);
     },
     "0 0 - 0 0 0 - 0 0 0"},
    {"loads of one file share its samples and their budget",
     [](World& w, Answers& a) { a << w.Load("long") << w.Load("long") << w.Load("long2"); },
     "1 1 0"},
    {"decoded samples keep within the budget, and released ones give it back",
     [](World& w, Answers& a) {
       // One tone takes 70560 of the 131072 bytes. The copy adds nothing, but "long2" would bring
       // the sum to 141120 and is refused.
       const BufferRef first = w.Load("long");
       const BufferRef copy = w.device->DuplicateSoundBuffer(w.card, first);
       a << first << copy << w.Load("long2");
       w.device->Release(first);
       a << w.Load("long2");  // the copy still holds the samples
       // With the last holder gone the whole budget is free, and 70560 bytes fit.
       w.device->Release(copy);
       a << w.Load("long2");
     },
     "1 1 0 0 1"},
    // 3D.
    {"3D buffers",
     [](World& w, Answers& a) {
       // It is the 3D flag that decides: a mono sound without it gives no 3D buffer, a stereo
       // sound with it does.
       a << w.device->GetDirectSound3DBuffer(w.Load("short"))
         << w.device->GetDirectSound3DBuffer(w.Load("stereo", All3D));
       const Buffer3DRef b3 = w.device->GetDirectSound3DBuffer(w.Load("short", All3D));
       a << b3;
       // Settings apply at once or wait for the commit; another value, here 2, is an error.
       for (std::int32_t apply : {DS3D_IMMEDIATE, DS3D_DEFERRED, 2})
         a << w.device->SetPosition(b3, 1, 2, 3, apply);
       // Being finite is not enough: 1e30 is refused just as NaN is.
       a << w.device->SetPosition(b3, NaN, 0, 0, DS3D_IMMEDIATE)
         << w.device->SetPosition(b3, 1e30f, 0, 0, DS3D_IMMEDIATE);
       // A minimum distance must be above zero.
       for (float d : {2.0f, 0.0f, -1.0f})
         a << w.device->SetMinDistance(b3, d, DS3D_DEFERRED);
       a << w.device->CommitDeferredSettings(w.listener);
       w.device->Release(b3);
       a << w.device->SetPosition(b3, 0, 0, 0, DS3D_IMMEDIATE);
     },
     "0 1 1 1 1 0 0 0 1 0 0 1 0"},
    {"the listener",
     [](World& w, Answers& a) {
       const ListenerRef l = w.listener;
       // Answers run in call order. An orientation fails when its top vector lies along its front,
       // as (0, 0, 2) does with (0, 0, 1), or when its front is zero. A distance factor of 0 is
       // refused; a rolloff factor may be 10 but not 10.5 or -1.
       a << w.device->SetListenerPosition(l, 1, 0, 0, DS3D_DEFERRED)
         << w.device->SetListenerPosition(l, 0, NaN, 0, DS3D_IMMEDIATE)
         << w.device->SetListenerPosition(l, 0, 0, 0, 2)
         << w.device->SetListenerOrientation(l, 0, 0, 1, 0, 1, 0, DS3D_IMMEDIATE)
         << w.device->SetListenerOrientation(l, 0, 0, 1, 0, 0, 2, DS3D_IMMEDIATE)
         << w.device->SetListenerOrientation(l, 0, 0, 0, 0, 1, 0, DS3D_DEFERRED)
         << w.device->SetDistanceFactor(l, 3.4f, DS3D_IMMEDIATE)
         << w.device->SetDistanceFactor(l, 0, DS3D_IMMEDIATE)
         << w.device->SetRolloffFactor(l, 10, DS3D_DEFERRED)
         << w.device->SetRolloffFactor(l, 10.5f, DS3D_IMMEDIATE)
         << w.device->SetRolloffFactor(l, -1, DS3D_IMMEDIATE) << w.device->CommitDeferredSettings(l)
         << w.device->CommitDeferredSettings(ListenerRef{});
     },
     "1 0 0 1 0 0 1 0 1 0 0 1 0"},
};

void WriteFolder(const TempFolder& folder) {
  folder.WriteTone("short.wav", {});
  folder.WriteTone("long.wav", {.seconds = 1.6});
  // Same sound as "long" under another name. Samples are shared by file, so this one needs room of
  // its own in the budget.
  folder.WriteTone("long2.wav", {.seconds = 1.6});
  folder.WriteTone("stereo.wav", {.channels = 2});
  folder.WriteTone("24bit.wav", {.bits = 24});
  folder.WriteTone("float.wav", {.bits = 32});
}

// Sets up the device as the engine does; false when a step fails.
bool SetUpAsTheEngine(World& w) {
  WriteFolder(w.folder);
  AudioDevice& d = *w.device;
  w.root = d.CreateRoot();
  w.card = d.DirectSoundCreate(w.root, "");
  w.primary =
      d.CreateSoundBuffer(w.card, BufferDesc{DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D}, MixFormat);
  w.listener = d.GetDirectSound3DListener(w.primary);
  // The creating calls above run unchecked, and an empty ref from any of them is caught here.
  // Cooperative level and looping play are set in this same expression, so a failed step skips
  // those after it.
  return w.card && d.SetCooperativeLevel(w.card, DSSCL_PRIORITY) && w.primary &&
         d.Play(w.primary, DSBPLAY_LOOPING) && w.listener;
}

// A back end the player may choose, as the contract sees it: mixed into memory, so that time
// passes by rendering. Every registered back end must be here.
struct Rendered {
  // Keeps the device alive for as long as pass may be called, since pass holds a plain pointer to
  // it.
  std::shared_ptr<AudioDevice> device;
  std::function<void(double)> pass;
};

std::optional<Rendered> OpenRendered(std::string_view backEnd) {
  if (backEnd == "openal") {
    constexpr int Rate = 48000;
    std::shared_ptr<OpenAlDevice> device = OpenAlDevice::CreateLoopback(Rate, Budget);
    if (!device) return std::nullopt;
    OpenAlDevice* mixed = device.get();
    return Rendered{device, [mixed](double seconds) {
                      // Rounds to whole frames, so that a product a hair below a whole number does
                      // not lose one; 0.15 s gives 7200 frames.
                      mixed->Render(static_cast<int>(std::lround(seconds * Rate)));
                    }};
  }
  // A name without a branch above ends here, and the test then fails for that back end instead of
  // passing it over.
  return std::nullopt;
}

TEST(DeviceContract, EveryDeviceAnswersEveryCallAsTheSimulatedOneDoes) {
  for (const Row& row : Rows) {
    SCOPED_TRACE(row.name);
    {
      // Declared before the device that reads it, so it is destroyed after the device.
      VirtualClock clock{0};
      SimulatedDevice device(clock, Budget);
      World w;
      w.device = &device;
      w.pass = [&](double seconds) { clock.Advance(seconds); };
      // A failed set-up ends the whole test, while a wrong answer below is recorded and the
      // remaining rows still run.
      ASSERT_TRUE(SetUpAsTheEngine(w));
      Answers answers;
      row.calls(w, answers);
      EXPECT_EQ(answers.text, row.answers) << "simulated device";
    }
    for (const SoundBackEnd& backEnd : SoundBackEnds()) {
      // Opened anew for each row, so no buffers, settings or used budget carry over.
      std::optional<Rendered> rendered = OpenRendered(backEnd.name);
      ASSERT_TRUE(rendered) << "the contract cannot mix the registered device " << backEnd.name;
      World w;
      w.device = rendered->device.get();
      w.pass = rendered->pass;
      ASSERT_TRUE(SetUpAsTheEngine(w));
      Answers answers;
      row.calls(w, answers);
      EXPECT_EQ(answers.text, row.answers) << backEnd.name;
    }
  }
}

}  // namespace
}  // namespace tripfield::test
