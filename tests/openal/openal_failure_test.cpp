// Calls that must fail: they answer false or nothing, change nothing that is heard, and never
// reach OpenAL with a handle that does not exist.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "loopback_fixture.h"

namespace tripfield::test {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// A failing call on a playing buffer with volume -600 and pan 1000.
struct BufferCase {
  const char* name;
  // Returns the device's own answer as a bool, so a row consists of just the one call that has to
  // be refused.
  std::function<bool(OpenAlDevice&, BufferRef)> call;
};
// GoogleTest finds this by argument-dependent lookup and shows the row's name in its messages
// instead of the bytes of the struct.
void PrintTo(const BufferCase& row, std::ostream* out) {
  *out << row.name;
}

class FailingBufferCallTest : public LoopbackTest,
                              public ::testing::WithParamInterface<BufferCase> {};

// The sound before and after the call is joined into one mix. A call that stopped, moved or
// retuned the tone would shift its end away from 0.25 s, and one that touched volume or pan would
// shift the levels measured from 0.1 to 0.2 s, well after the call at 0.05 s.
TEST_P(FailingBufferCallTest, AnswersFalseAndTheSoundGoesOnUnchanged) {
  const BufferRef tone = Load({.seconds = 0.25});
  ASSERT_TRUE(device->SetVolume(tone, -600));
  ASSERT_TRUE(device->SetPan(tone, 1000));
  ASSERT_TRUE(device->Play(tone, 0));
  Mix mix = Render(0.05);

  EXPECT_FALSE(GetParam().call(*device, tone));
  // Asked before the second render, because by 0.35 s the tone has ended and would no longer count
  // as playing.
  EXPECT_EQ(device->GetStatus(tone), DSBSTATUS_PLAYING);
  EXPECT_EQ(device->GetFrequency(tone), 22050u);
  mix.Append(Render(0.3));
  EXPECT_NEAR(mix.EndOfSound(), 0.25, TimeTolerance);
  // Pan 1000 takes 10 dB off the left side on top of the 6 dB from volume -600, so the left lies
  // 16 dB under the tone's own level and the right 6 dB.
  EXPECT_NEAR(mix.LevelDb(0, 0.1, 0.2), AmplitudeDb(0.5) - 16.0, LevelTolerance);
  EXPECT_NEAR(mix.LevelDb(1, 0.1, 0.2), AmplitudeDb(0.5) - 6.0, LevelTolerance);
}

// 0.25 s of 16-bit mono at 22050 Hz.
constexpr std::uint32_t ToneBytes = 11025;

// The rows from VolumeBelowSilent to FrequencyTooHigh lie one step outside DirectSound's ranges:
// -10000 to 0 for volume, -10000 to 10000 for pan, 100 to 200000 for frequency. A range check that
// is off by one therefore shows up here.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, FailingBufferCallTest,
    ::testing::Values(
        BufferCase{"VolumeBelowSilent", [](auto& d, auto b) { return d.SetVolume(b, -10001); }},
        BufferCase{"VolumeAboveFull", [](auto& d, auto b) { return d.SetVolume(b, 1); }},
        BufferCase{"PanBeyondLeft", [](auto& d, auto b) { return d.SetPan(b, -10001); }},
        BufferCase{"PanBeyondRight", [](auto& d, auto b) { return d.SetPan(b, 10001); }},
        BufferCase{"FrequencyTooLow", [](auto& d, auto b) { return d.SetFrequency(b, 99); }},
        BufferCase{"FrequencyTooHigh", [](auto& d, auto b) { return d.SetFrequency(b, 200001); }},
        BufferCase{"FrequencyNegative", [](auto& d, auto b) { return d.SetFrequency(b, -1); }},
        BufferCase{"PositionAtTheEnd",
                   [](auto& d, auto b) { return d.SetCurrentPosition(b, ToneBytes * 2); }},
        BufferCase{"PositionFarBeyond",
                   [](auto& d, auto b) { return d.SetCurrentPosition(b, 0xFFFFFFFFu); }},
        BufferCase{"PlayWithUnknownFlags", [](auto& d, auto b) { return d.Play(b, 2); }},
        BufferCase{
            "FormatOfASecondaryBuffer",
            [](auto& d, auto b) {
              // The format agrees with itself: 2 channels of 16 bits make 4 bytes a frame, and
              // 22050 * 4 = 88200 bytes a second. The row is thus about the kind of buffer, not
              // about bad numbers.
              return d.SetFormat(b, WaveFormat{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 24, 0});
            }},
        BufferCase{"3DOfABufferWithout3D",
                   [](auto& d, auto b) { return static_cast<bool>(d.GetDirectSound3DBuffer(b)); }}),
    [](const auto& row) { return std::string(row.param.name); });

// Every call on a buffer handle answers as a failure.
void ExpectBufferCallsFail(OpenAlDevice& device, DeviceRef soundDevice, BufferRef buffer) {
  EXPECT_FALSE(device.Play(buffer, 0));
  EXPECT_FALSE(device.Stop(buffer));
  // Empty, not 0: a buffer that exists but is not playing has status 0, and callers must be able
  // to tell the two apart.
  EXPECT_EQ(device.GetStatus(buffer), std::nullopt);
  EXPECT_FALSE(device.SetCurrentPosition(buffer, 0));
  EXPECT_FALSE(device.SetVolume(buffer, 0));
  EXPECT_FALSE(device.SetPan(buffer, 0));
  EXPECT_FALSE(device.SetFrequency(buffer, 22050));
  EXPECT_EQ(device.GetFrequency(buffer), std::nullopt);
  EXPECT_FALSE(
      device.SetFormat(buffer, WaveFormat{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 24, 0}));
  EXPECT_FALSE(device.DuplicateSoundBuffer(soundDevice, buffer));
  EXPECT_FALSE(device.GetDirectSound3DBuffer(buffer));
  EXPECT_FALSE(device.GetDirectSound3DListener(buffer));
  // Gives no answer to check. For a handle released earlier this is a second release, and the
  // caller's later render shows whether it disturbed the sound still playing.
  device.Release(buffer);
}

// The position lies to the right. Had it landed on the caller's sound, which is placed to the
// left, the balance check at the end of the test would notice.
void Expect3DCallsFail(OpenAlDevice& device, Buffer3DRef placed) {
  EXPECT_FALSE(device.SetPosition(placed, 1.0f, 0.0f, 1.0f, DS3D_IMMEDIATE));
  EXPECT_FALSE(device.SetMinDistance(placed, 2.0f, DS3D_IMMEDIATE));
  device.Release(placed);
}

// One sound plays on the left while dead, made-up and wrong-kind handles go through the calls. The
// closing render tells whether one of those calls reached it.
TEST_F(LoopbackTest, HandlesThatDoNotExistOrWereReleasedFailAndTouchNothingElse) {
  const BufferRef playing = Load({.seconds = 0.25}, Engine3DFlags);
  const Buffer3DRef playingPlaced = device->GetDirectSound3DBuffer(playing);
  ASSERT_TRUE(device->SetPosition(playingPlaced, -3.0f, 0.0f, 4.0f, DS3D_IMMEDIATE));
  ASSERT_TRUE(device->Play(playing, 0));

  const BufferRef released = Load({.seconds = 0.25}, Engine3DFlags);
  const Buffer3DRef releasedPlaced = device->GetDirectSound3DBuffer(released);
  ASSERT_TRUE(releasedPlaced);
  // Ends releasedPlaced through its buffer, whereas releasedHandle below is released itself while
  // its buffer lives on. Both ways must leave a 3D handle that fails.
  device->Release(released);
  // Loaded after the release on purpose for the checks below: if the device gave the freed handle
  // out again, the calls on the released one would reach this buffer and succeed.
  const BufferRef again = Load({.seconds = 0.25}, Engine3DFlags);
  const Buffer3DRef releasedHandle = device->GetDirectSound3DBuffer(again);
  device->Release(releasedHandle);

  for (BufferRef buffer : {BufferRef{}, BufferRef{987654}, released}) {
    SCOPED_TRACE(buffer.id);
    ExpectBufferCallsFail(*device, soundDevice, buffer);
  }
  // The last handle carries the id of a live buffer, wrapped as a 3D handle. An id has to be
  // refused when it belongs to another kind of object.
  for (Buffer3DRef placed : {Buffer3DRef{}, Buffer3DRef{987654}, releasedPlaced, releasedHandle,
                             Buffer3DRef{playing.id}}) {
    SCOPED_TRACE(placed.id);
    Expect3DCallsFail(*device, placed);
  }
  // As with the 3D handles, the last one belongs to something that exists: the primary buffer,
  // from which a listener can be obtained but which is not one itself.
  for (ListenerRef wrong : {ListenerRef{}, ListenerRef{987654}, ListenerRef{primary.id}}) {
    SCOPED_TRACE(wrong.id);
    EXPECT_FALSE(device->SetListenerPosition(wrong, 5.0f, 0.0f, 0.0f, DS3D_IMMEDIATE));
    EXPECT_FALSE(device->SetListenerOrientation(wrong, 1, 0, 0, 0, 1, 0, DS3D_IMMEDIATE));
    EXPECT_FALSE(device->SetRolloffFactor(wrong, 0.0f, DS3D_IMMEDIATE));
    EXPECT_FALSE(device->SetDistanceFactor(wrong, 2.0f, DS3D_IMMEDIATE));
    EXPECT_FALSE(device->CommitDeferredSettings(wrong));
  }
  // In both calls one argument is valid, so the refusal must come from the other: first the empty
  // device, then the primary buffer as the source of a copy.
  EXPECT_FALSE(device->DuplicateSoundBuffer(DeviceRef{}, playing));
  EXPECT_FALSE(device->DuplicateSoundBuffer(soundDevice, primary));

  // The buffer that was playing plays on, where it was, untouched.
  EXPECT_EQ(device->GetStatus(playing), DSBSTATUS_PLAYING);
  // Nothing has been rendered since Play, so the tone's full 0.25 s lies in this mix. An earlier
  // end would mean that a call had stopped it or moved it forward.
  const Mix mix = Render(0.3);
  EXPECT_NEAR(mix.EndOfSound(), 0.25, TimeTolerance);
  EXPECT_GT(mix.LevelDb(0, 0.05, 0.2) - mix.LevelDb(1, 0.05, 0.2), 3.0);
}

// DSBCAPS_STATIC brings no control flags, so volume, pan, frequency and 3D are refused although
// the values themselves are in range. Reading the frequency needs the control as well.
TEST_F(LoopbackTest, ControlsTheBufferWasNotCreatedWithFail) {
  const BufferRef plain = Load({}, DSBCAPS_STATIC);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(device->SetVolume(plain, -1000));
  EXPECT_FALSE(device->SetPan(plain, 1000));
  EXPECT_FALSE(device->SetFrequency(plain, 11025));
  EXPECT_EQ(device->GetFrequency(plain), std::nullopt);
  EXPECT_FALSE(device->GetDirectSound3DBuffer(plain));

  ASSERT_TRUE(device->Play(plain, 0));
  const Mix mix = Render(0.3);
  EXPECT_NEAR(mix.EndOfSound(), 0.25, TimeTolerance);
  // The left side is the one that both volume -1000 and pan 1000 would lower, by 10 dB each. The
  // frequency call would show in the end time instead: 11025 is half of 22050, which would stretch
  // the tone beyond the 0.3 s rendered.
  EXPECT_NEAR(mix.LevelDb(0, 0.05, 0.2), AmplitudeDb(0.5), LevelTolerance);
}

// A failing 3D call on a sound to the left of the listener.
struct SpatialCase {
  const char* name;
  // Gets both the listener and the placed sound, so that a row can aim at either; the lambdas
  // leave the one they don't use unnamed.
  std::function<bool(OpenAlDevice&, ListenerRef, Buffer3DRef)> call;
};
void PrintTo(const SpatialCase& row, std::ostream* out) {
  *out << row.name;
}

class Failing3DCallTest : public LoopbackTest, public ::testing::WithParamInterface<SpatialCase> {};

TEST_P(Failing3DCallTest, AnswersFalseAndTheSoundStaysWhereItWas) {
  // Long enough to outlast both renders of 0.1 s, so a lower level in the second one cannot come
  // from the tone ending.
  const BufferRef tone = Load({.seconds = 0.5}, Engine3DFlags);
  const Buffer3DRef placed = device->GetDirectSound3DBuffer(tone);
  ASSERT_TRUE(device->SetPosition(placed, -3.0f, 0.0f, 4.0f, DS3D_IMMEDIATE));
  ASSERT_TRUE(device->Play(tone, 0));
  const Mix before = Render(0.1);

  EXPECT_FALSE(GetParam().call(*device, listener, placed));
  // Some rows ask for a deferred change. A refused value that had been stored all the same would
  // take effect at this commit and be heard in the second render.
  ASSERT_TRUE(device->CommitDeferredSettings(listener));
  const Mix after = Render(0.1);
  for (int channel : {0, 1}) {
    EXPECT_NEAR(after.LevelDb(channel, 0.0, 0.1), before.LevelDb(channel, 0.0, 0.1), LevelTolerance)
        << "channel " << channel;
  }
}

// The last argument says when a change applies: 0 is immediate, 1 is deferred, and the 2 and -1 of
// the UnknownApply rows are neither. The 3e38 of PositionOverflowing is still a finite float, as
// the largest is about 3.4e38, but its square is not, so a distance worked out in float would
// become infinite.
INSTANTIATE_TEST_SUITE_P(
    BadValues, Failing3DCallTest,
    ::testing::Values(
        SpatialCase{"PositionNaN",
                    [](auto& d, auto, auto p) { return d.SetPosition(p, NaN, 0, 0, 0); }},
        SpatialCase{"PositionInfinite",
                    [](auto& d, auto, auto p) { return d.SetPosition(p, 3, 0, Infinity, 0); }},
        SpatialCase{"PositionOverflowing",
                    [](auto& d, auto, auto p) { return d.SetPosition(p, 3e38f, 0, 4, 0); }},
        SpatialCase{"PositionUnknownApply",
                    [](auto& d, auto, auto p) { return d.SetPosition(p, 3, 0, 4, 2); }},
        SpatialCase{"MinDistanceZero",
                    [](auto& d, auto, auto p) { return d.SetMinDistance(p, 0.0f, 0); }},
        SpatialCase{"MinDistanceNegative",
                    [](auto& d, auto, auto p) { return d.SetMinDistance(p, -1.0f, 0); }},
        SpatialCase{"MinDistanceDeferredNaN",
                    [](auto& d, auto, auto p) { return d.SetMinDistance(p, NaN, 1); }},
        SpatialCase{
            "ListenerPositionInfinite",
            [](auto& d, auto l, auto) { return d.SetListenerPosition(l, -Infinity, 0, 0, 0); }},
        SpatialCase{"ListenerPositionUnknownApply",
                    [](auto& d, auto l, auto) { return d.SetListenerPosition(l, -6, 0, 4, -1); }},
        SpatialCase{
            "FacingNowhere",
            [](auto& d, auto l, auto) { return d.SetListenerOrientation(l, 0, 0, 0, 0, 1, 0, 0); }},
        SpatialCase{"TopAlongTheFront",
                    [](auto& d, auto l, auto) {
                      // Front (0, 0, 1) and top (0, 0, -2) lie on one line. Their cross product is
                      // zero, so no left or right follows from them.
                      return d.SetListenerOrientation(l, 0, 0, 1, 0, 0, -2, 0);
                    }},
        SpatialCase{"FacingNaN",
                    [](auto& d, auto l, auto) {
                      // Deferred, yet the refusal is expected from this call and not from the
                      // later commit.
                      return d.SetListenerOrientation(l, NaN, 0, 1, 0, 1, 0, 1);
                    }},
        SpatialCase{"RolloffNegative",
                    [](auto& d, auto l, auto) { return d.SetRolloffFactor(l, -0.5f, 0); }},
        SpatialCase{"RolloffAboveTen",
                    [](auto& d, auto l, auto) { return d.SetRolloffFactor(l, 10.5f, 0); }},
        SpatialCase{"DistanceFactorZero",
                    [](auto& d, auto l, auto) { return d.SetDistanceFactor(l, 0.0f, 0); }},
        SpatialCase{"DistanceFactorNaN",
                    [](auto& d, auto l, auto) { return d.SetDistanceFactor(l, NaN, 1); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(LoopbackTest, SetUpCallsOutsideTheirRulesFail) {
  const WaveFormat engineFormat{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 24, 0};
  // One device per object; roots must exist.
  EXPECT_FALSE(device->DirectSoundCreate(device->CreateRoot(), ""));
  EXPECT_FALSE(device->DirectSoundCreate(RootRef{987654}, ""));
  // DirectSound's levels run from 1, normal, to 4, write primary, so 0 and 5 are the nearest
  // values outside.
  EXPECT_FALSE(device->SetCooperativeLevel(soundDevice, 0));
  EXPECT_FALSE(device->SetCooperativeLevel(soundDevice, 5));
  EXPECT_FALSE(device->SetCooperativeLevel(DeviceRef{}, DSSCL_PRIORITY));

  // The primary buffer is one; a secondary one needs a file.
  EXPECT_EQ(device->CreateSoundBuffer(soundDevice, BufferDesc{17}, WaveFormat{}), primary);
  EXPECT_FALSE(device->CreateSoundBuffer(soundDevice, BufferDesc{EngineFlags}, engineFormat));
  EXPECT_FALSE(device->CreateSoundBuffer(DeviceRef{}, BufferDesc{17}, WaveFormat{}));
  // It is the missing loop flag that counts: OpenWithDrivers plays its primary buffer with
  // DSBPLAY_LOOPING and expects that to work when the device is open.
  EXPECT_FALSE(device->Play(primary, 0));
  WaveFormat wrongAlign = engineFormat;
  // Two channels of 16 bits take 4 bytes a frame, so 3 contradicts the other fields.
  wrongAlign.BlockAlign = 3;
  EXPECT_FALSE(device->SetFormat(primary, wrongAlign));
  EXPECT_FALSE(device->SetFormat(primary, WaveFormat{}));

  const std::string tone = folder.WriteTone("ok.wav", {});
  const std::string text = folder.WriteText("text.wav", "not a wave file at all");
  const auto load = [&](const std::string& path, std::uint32_t flags) {
    return device->CreateSoundBufferFromFile(soundDevice, path, BufferDesc{flags}, engineFormat);
  };
  // The call that must work comes first. It shows that file, flags and format are acceptable, so a
  // failure below can be put down to the argument that was changed.
  EXPECT_TRUE(load(tone, EngineFlags));
  EXPECT_FALSE(load((folder.Path() / "missing.wav").string(), EngineFlags));
  EXPECT_FALSE(load(text, EngineFlags));
  EXPECT_FALSE(load(folder.Path().string(), EngineFlags));
  EXPECT_FALSE(load(tone, EngineFlags | DSBCAPS_PRIMARYBUFFER));
  EXPECT_FALSE(load(tone, EngineFlags | 0x100));
  EXPECT_FALSE(
      device->CreateSoundBufferFromFile(DeviceRef{}, tone, BufferDesc{EngineFlags}, engineFormat));
}

// A default device opened with OpenAL Soft's driver list set. OpenAL Soft reads ALSOFT_DRIVERS
// once per process, so each case runs in a process of its own.
struct DriverCase {
  const char* name;
  const char* drivers;
  bool opens;
};
void PrintTo(const DriverCase& row, std::ostream* out) {
  *out << row.name;
}

// Exits 0 when the device opens, or fails to, as expected, and every later call agrees.
[[noreturn]] void OpenWithDrivers(const DriverCase& row) {
  const char* saved = std::getenv("ALSOFT_DRIVERS");
  // Copied, because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  const std::string previous = saved ? saved : "";
  // Has to precede the device below, since a list set after OpenAL Soft has read it would have no
  // effect.
  setenv("ALSOFT_DRIVERS", row.drivers, 1);

  // Results are gathered in a flag instead of GoogleTest checks, because this runs in a death
  // test's child process, which the parent judges by its exit code.
  bool ok = true;
  {
    // The inner block destroys the device and the folder before std::exit, which does not run the
    // destructors of local objects.
    OpenAlDevice device;
    TempFolder folder;
    const RootRef root = device.CreateRoot();
    const DeviceRef opened = device.DirectSoundCreate(root, "");
    const BufferRef primary = device.CreateSoundBuffer(opened, BufferDesc{17}, WaveFormat{});
    const BufferRef tone = device.CreateSoundBufferFromFile(
        opened, folder.WriteTone("tone.wav", {}), BufferDesc{EngineFlags}, WaveFormat{});
    // A root needs no driver and is expected in both cases. The calls after it, as far as playing
    // the tone, must succeed or fail together with the opening, even when they are handed the
    // empty handles of a failed one.
    ok = ok && static_cast<bool>(root);
    ok = ok && static_cast<bool>(opened) == row.opens;
    ok = ok && device.SetCooperativeLevel(opened, DSSCL_PRIORITY) == row.opens;
    ok = ok && static_cast<bool>(primary) == row.opens;
    ok = ok && device.Play(primary, DSBPLAY_LOOPING) == row.opens;
    ok = ok && static_cast<bool>(device.GetDirectSound3DListener(primary)) == row.opens;
    ok = ok && static_cast<bool>(tone) == row.opens;
    ok = ok && device.Play(tone, 0) == row.opens;
    // Expected to be empty for either outcome, unlike the loopback device of the other tests.
    ok = ok && device.Render(256).empty();
  }

  if (saved) {
    setenv("ALSOFT_DRIVERS", previous.c_str(), 1);
  } else {
    unsetenv("ALSOFT_DRIVERS");
  }
  std::exit(ok ? 0 : 1);
}

class DeviceOpeningDeathTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(DeviceOpeningDeathTest, OpensOnlyWhenADriverGivesADevice) {
  // This style runs the test program anew for the child instead of only forking, so the child does
  // not inherit a driver list that OpenAL Soft has already read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OpenWithDrivers(GetParam()), ::testing::ExitedWithCode(0), "");
}

// OpenAL Soft 1.19 gives no device when no driver opens one; it does not fall back to silence.
INSTANTIATE_TEST_SUITE_P(Drivers, DeviceOpeningDeathTest,
                         ::testing::Values(DriverCase{"DriverThatDoesNotExist", "nosuchdriver",
                                                      false},
                                           DriverCase{"SilentNullDriver", "null", true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tripfield::test
