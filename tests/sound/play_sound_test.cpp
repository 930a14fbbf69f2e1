/*
 * Checks how PlaySound serves a request. It first looks for a slot already holding the sound and,
 * depending on the flags and on whether that slot is playing, restarts it, copies it or does
 * nothing. Otherwise it scans slots 1 to 30 from a random start for an idle one and loads the file
 * there. The return value is the slot number, or 0 when nothing was played. Scripted random draws
 * fix both the variant chosen for a wildcard name and the start of the scan, so the tests can name
 * exact slots.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "sound/device/ds_flags.h"
#include "tests/sound/engine_fixture.h"

namespace tripfield {
namespace {

using PlaySoundTest = EngineTest;

TEST_F(PlaySoundTest, ASecondRequestWhileTheFirstPlaysCopiesTheLoadedSound) {
  const std::int16_t first = Play("beep.wav");
  ASSERT_GE(first, 1);
  const std::int16_t second = Play("BEEP.WAV");
  ASSERT_GE(second, 1);
  EXPECT_NE(first, second);
  EXPECT_TRUE(form1.IsPlaying(first));
  EXPECT_TRUE(form1.IsPlaying(second));
  EXPECT_EQ(device.FilesRead(), 1);
  EXPECT_EQ(device.CallsNamed("DuplicateSoundBuffer").size(), 1u);
  EXPECT_EQ(form1.state.SlotFile[std::size_t(second)], "BEEP.WAV");

  // After both have ended the lowest-numbered slot holding it is restarted, with no file read.
  clock.Advance(1.5);
  // The sound lasts one second, so 1.5 seconds after both plays began the two slots are idle and
  // either could serve.
  const std::int16_t again = Play("beep.wav");
  EXPECT_EQ(again, std::min(first, second));
  EXPECT_TRUE(form1.IsPlaying(again));
  EXPECT_EQ(device.FilesRead(), 1);
  EXPECT_EQ(form1.state.CurSlot, again);
}

// What the second request does to the first: it returns 0 and leaves the first playing, starts the
// first slot again, or plays in a different slot.
enum class Outcome { Nothing, SameSlot, OtherSlot };

// The rows also show which flag wins: FlagRestart overrides FlagFreshCopy, and FlagNoOverlap
// matters only while the sound is still playing.
TEST_F(PlaySoundTest, FlagsDecideBetweenReuseCopyAndNothing) {
  using enum Outcome;
  const struct {
    const char* what;
    std::int16_t flags;
    bool firstStillPlaying;  // the first play is still going when the second request comes
    Outcome expect;
  } cases[] = {
      {"plain, idle", 0, false, SameSlot},
      {"plain, playing", 0, true, OtherSlot},
      {"no overlap, playing", FlagNoOverlap, true, Nothing},
      {"no overlap, idle", FlagNoOverlap, false, SameSlot},
      {"restart, playing", FlagRestart, true, SameSlot},
      {"fresh copy, idle", FlagFreshCopy, false, OtherSlot},
      {"fresh copy and restart, idle", FlagFreshCopy | FlagRestart, false, SameSlot},
      {"3D wanted, slot has none", Flag3D, false, OtherSlot},
      {"meaningless bits", std::int16_t(0x10 | 0x1000 | 0x4000), false, SameSlot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets an engine of its own. In a shared one, a copy made by an earlier row would be
    // found by a later one and change both the slot and the count of files read.
    VirtualClock clock2;
    SimulatedPlatform platform2{clock2};
    SimulatedDevice device2{clock2};
    Globals globals2;
    globals2.AppPath = folder.AppPath();
    Form1 engine{platform2, device2, globals2};
    engine.DSInit();
    const std::int16_t first = engine.PlaySound("beep.wav", 0, -1, 0, 0, 0);
    ASSERT_GE(first, 1);
    // Half a second is in the middle of the one-second sound; two seconds is past its end.
    clock2.Advance(c.firstStillPlaying ? 0.5 : 2.0);
    // The volume differs from the first request's 0, so finding -300 in the same slot proves that
    // reuse applies the new settings.
    const std::int16_t second = engine.PlaySound("beep.wav", -300, -1, 0, 0, c.flags);
    switch (c.expect) {
      case Nothing:
        EXPECT_EQ(second, 0);
        EXPECT_TRUE(engine.IsPlaying(first));
        break;
      case SameSlot:
        EXPECT_EQ(second, first);
        EXPECT_TRUE(engine.IsPlaying(first));
        EXPECT_EQ(device2.View(engine.state.SlotBuffer[std::size_t(first)])->volume, -300);
        break;
      case OtherSlot:
        EXPECT_GE(second, 1);
        EXPECT_NE(second, first);
        EXPECT_TRUE(engine.IsPlaying(second));
        break;
    }
    EXPECT_EQ(device2.FilesRead(), c.flags == Flag3D ? 2 : 1);  // a 3D copy needs 3D control
  }
}

TEST_F(PlaySoundTest, AFreshCopyNeverTakesTheIdleSlotHoldingTheSound) {
  // Both draws start the scan at slot 17, so the fresh copy's scan meets the sound's own slot
  // first; with the file gone, only a copy of the loaded samples can play it.
  platform.ScriptRandom({0.5f, 0.5f});
  const std::int16_t first = Play("beep.wav");
  ASSERT_EQ(first, 17);
  clock.Advance(2.0);
  std::filesystem::remove(folder.Path() / "beep.wav");
  // The scan passes over slot 17, although it is idle, because it holds the very samples to be
  // copied. The next slot, 18, is taken.
  const std::int16_t copy = Play("beep.wav", FlagFreshCopy);
  EXPECT_EQ(copy, 18);
  EXPECT_TRUE(form1.IsPlaying(copy));
  EXPECT_TRUE(Buffer(first)) << "the loaded sound stays in its slot";
  EXPECT_EQ(form1.state.SlotFile[std::size_t(first)], "BEEP.WAV");
  EXPECT_EQ(device.FilesRead(), 1);
  EXPECT_TRUE(platform.Messages().empty());
}

// Volume is held between -10000 and 0. A frequency of -1 or 0 gives the file's own 22050. A start
// position is rounded down to a multiple of 4 bytes, so 1003 becomes 1000 and 6 becomes 4.
TEST_F(PlaySoundTest, SettingsAreClampedAndApplied) {
  const struct {
    std::int16_t volume;
    std::int32_t frequency;
    std::int32_t start;
    std::int32_t wantVolume;
    std::int32_t wantFrequency;
    std::uint32_t wantPosition;
  } cases[] = {
      {200, -1, 0, 0, 22050, 0},
      {-12000, 0, 1003, -10000, 22050, 1000},
      {-500, 44100, 1000, -500, 44100, 1000},
      {0, 11025, 6, 0, 11025, 4},
  };
  // Preparing without playing keeps the position still, so the one read back is the one that was
  // set.
  for (const auto& c : cases) {
    const std::int16_t slot =
        Play("beep.wav", FlagPrepareOnly | FlagRestart, c.volume, c.frequency, -2500, c.start);
    ASSERT_GE(slot, 1);
    const auto view = View(slot);
    EXPECT_EQ(view.volume, c.wantVolume);
    EXPECT_EQ(view.pan, -2500);
    EXPECT_EQ(view.frequency, c.wantFrequency);
    EXPECT_EQ(view.position, c.wantPosition);
    EXPECT_FALSE(view.playing);  // prepared only
  }
  // A negative start position reaches the device as it is, which refuses it.
  const std::int16_t slot = Play("beep.wav", FlagRestart, 0, -1, 0, -7);
  // The refused position does not stop the request: the sound plays all the same.
  EXPECT_TRUE(form1.IsPlaying(slot));
  EXPECT_FALSE(device.CallsNamed("SetCurrentPosition").back().ok);
}

TEST_F(PlaySoundTest, LoopingAndPreparedSounds) {
  const std::int16_t loop = Play("ping1.wav", FlagLoop);
  // Ten times the length of the sound, so only looping can keep it going.
  clock.Advance(5);
  EXPECT_TRUE(form1.IsPlaying(loop));
  const std::int16_t prepared = Play("beep.wav", FlagPrepareOnly);
  EXPECT_GE(prepared, 1);
  EXPECT_FALSE(form1.IsPlaying(prepared));
  EXPECT_EQ(form1.state.SlotFile[std::size_t(prepared)], "BEEP.WAV");
}

// The bits are tested from the strongest down: always gives 3, two passes 2, one pass 1 and
// reuse-first -1. When two are set the earlier in that order decides, so two passes with one pass
// gives 2. With none the level is 0.
TEST_F(PlaySoundTest, ProtectionComesFromTheFirstProtectionBitInOrder) {
  const struct {
    std::int16_t flags;
    std::int16_t protection;
  } cases[] = {
      {0, 0},
      {FlagProtectAlways | FlagProtectTwoPasses, 3},
      {FlagProtectTwoPasses | FlagProtectOnePass, 2},
      {FlagProtectOnePass | FlagReuseFirst, 1},
      {FlagReuseFirst, -1},
  };
  for (const auto& c : cases) {
    std::int16_t slot = Play("ping2.wav", c.flags);
    ASSERT_GE(slot, 1);
    EXPECT_EQ(form1.state.SlotProtection[std::size_t(slot)], c.protection) << c.flags;
    // Reuse keeps the protection of the first load.
    clock.Advance(1);
    EXPECT_EQ(Play("ping2.wav", FlagProtectAlways), slot);
    EXPECT_EQ(form1.state.SlotProtection[std::size_t(slot)], c.protection);
    // Emptying the slot makes the next row load the sound anew; a reused slot would still have
    // this row's protection.
    form1.DeleteSound(slot);
  }
}

// Fills every slot with an idle sound of its own, at the protection levels given per slot.
class AllocationTest : public EngineTest {
 protected:
  // Opens the sounds without playing them, so every slot is full yet idle. The made-up names keep
  // a request for beep.wav from matching a slot, which forces the scan. The vector needs an entry
  // for each of the 30 slots, with slot 1 at index 0.
  void FillIdle(const std::vector<std::int16_t>& protection) {
    for (std::int16_t slot = 1; slot <= 30; ++slot) {
      ASSERT_EQ(form1.OpenSound(slot, "ping1.wav", 0), 1);
      form1.state.SlotFile[std::size_t(slot)] = "OLD" + std::to_string(slot) + ".WAV";
      form1.state.SlotProtection[std::size_t(slot)] = protection[std::size_t(slot - 1)];
    }
  }
  // Exceptions are given by slot number, not by index: Levels(2, {{5, 1}}) is thirty 2s with a 1
  // at index 4.
  std::vector<std::int16_t> Levels(std::int16_t all,
                                   std::initializer_list<std::pair<int, std::int16_t>> except) {
    std::vector<std::int16_t> levels(30, all);
    for (auto [slot, level] : except)
      levels[std::size_t(slot - 1)] = level;
    return levels;
  }
};

// The first pass takes only unprotected idle slots, the second also those at level 1 and the third
// also those at level 2; level 3 is refused in all of them. A draw of 0.5 makes slot 17 the first
// candidate. In the third row slot 5 still wins, although the scan meets many level 2 slots before
// it, because they have to wait for a later pass.
TEST_F(AllocationTest, TheScanSparesProtectedSlotsPassByPass) {
  const struct {
    const char* what;
    std::vector<std::int16_t> levels;
    float startDraw;  // picks where the scan starts
    std::int16_t expect;
  } cases[] = {
      {"first idle slot after the start", Levels(0, {}), 0.5f, 17},
      {"the ring wraps", Levels(0, {}), 0.99f, 1},
      {"protection 1 waits for the second pass", Levels(2, {{5, 1}, {20, 2}}), 0.5f, 5},
      {"protection 2 waits for the third pass", Levels(3, {{9, 2}}), 0.5f, 9},
      {"protection 3 is never taken", Levels(3, {}), 0.5f, 0},
      {"reuse-first is taken before the scan's own start", Levels(0, {{3, -1}}), 0.5f, 3},
      {"of several reuse-first slots the highest", Levels(0, {{3, -1}, {12, -1}}), 0.5f, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FillIdle(c.levels);
    platform.ScriptRandom({c.startDraw});
    std::int16_t slot = Play("beep.wav");
    EXPECT_EQ(slot, c.expect);
    if (slot != 0) {
      EXPECT_EQ(form1.state.SlotFile[std::size_t(slot)], "BEEP.WAV");
      form1.DeleteSound(slot);
    }
  }
}

TEST_F(AllocationTest, WhenEverySlotPlaysNothingIsTouched) {
  for (std::int16_t i = 1; i <= 30; ++i) {
    ASSERT_EQ(form1.OpenSound(i, "long.wav", 0), 1);
    form1.state.SlotFile[std::size_t(i)] = "L" + std::to_string(i);
    // Started on the device directly, so that the engine's own choice of slot plays no part in the
    // setup.
    device.Play(Buffer(i), 0);
  }
  const auto calls = device.Calls().size();
  EXPECT_EQ(Play("beep.wav"), 0);
  // An unchanged call count shows that no buffer was released or loaded before the engine knew
  // that it had no slot to use.
  EXPECT_EQ(device.Calls().size(), calls);
  for (std::int16_t i = 1; i <= 30; ++i)
    EXPECT_TRUE(form1.IsPlaying(i));
}

// The number after the asterisk is how many variants exist, and the draw picks one: with 3
// variants, 0.5 times 3 is 1.5, cut to 1, plus 1 gives PING2. A count of 0 gives variant 1, and
// leading zeros do not matter. A malformed pattern is reported as typed, while a name that reaches
// the file search is reported in upper case.
TEST_F(PlaySoundTest, WildcardsPickANumberedVariant) {
  const struct {
    const char* name;
    std::vector<float> draws;  // the variant's draw, then the scan's
    const char* slotName;      // empty: nothing played
    const char* box;           // empty: no message box
  } cases[] = {
      {"ping*3.wav", {0.0f, 0.5f}, "PING1.WAV", ""},
      {"ping*3.wav", {0.5f, 0.5f}, "PING2.WAV", ""},
      {"ping*3.wav", {0.9999f, 0.5f}, "PING3.WAV", ""},
      {"ping*0.wav", {0.9f, 0.5f}, "PING1.WAV", ""},
      {"ping*003.wav", {0.7f, 0.5f}, "PING3.WAV", ""},
      {"ping*.wav",
       {},
       "",
       "Wildcard wave file must have 1 to 3 digit number after asterisk. "
       "File: ping*.wav"},
      {"ping*1234.wav",
       {},
       "",
       "Wildcard wave file must have 1 to 3 digit number after "
       "asterisk. File: ping*1234.wav"},
      {"ping*3", {0.5f}, "", "Error opening file PING*3"},  // digits to the end: taken as it is
      {"ping*", {0.5f}, "", "Error opening file PING*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform.ScriptRandom(c.draws);
    // Messages pile up over the rows, so each row compares with the count taken before its
    // request.
    const auto boxes = platform.Messages().size();
    std::int16_t slot = Play(c.name);
    if (*c.slotName != '\0') {
      ASSERT_GE(slot, 1);
      EXPECT_EQ(form1.state.SlotFile[std::size_t(slot)], c.slotName);
      form1.DeleteSound(slot);
    } else {
      EXPECT_EQ(slot, 0);
    }
    if (*c.box != '\0') {
      ASSERT_EQ(platform.Messages().size(), boxes + 1);
      EXPECT_EQ(platform.Messages().back().text, c.box);
    } else {
      EXPECT_EQ(platform.Messages().size(), boxes);
    }
  }
  // The first box came from the first malformed pattern. Its caption differs from the one used
  // when a file fails to open.
  EXPECT_EQ(platform.Messages()[0].caption, "Error in form1.playsound(");
}

TEST_F(PlaySoundTest, AChosenVariantIsFoundByItsOwnName) {
  platform.ScriptRandom({0.5f, 0.5f});
  const std::int16_t slot = Play("ping*3.wav");
  clock.Advance(1);
  // The slot records PING2.WAV rather than the pattern, so a plain request matches it. One second
  // is enough for the half-second sound to end, which lets the slot be reused.
  EXPECT_EQ(Play("ping2.wav"), slot);
}

TEST_F(PlaySoundTest, BlankNamesPlayNothingAndDrawNothing) {
  for (const char* name : {"", " ", "    "}) {
    platform.ScriptRandom({0.25f});
    EXPECT_EQ(Play(name), 0);
    // Getting the scripted value back shows that the request did not use it up.
    EXPECT_EQ(platform.Rnd(), 0.25f);
  }
  EXPECT_TRUE(device.CallsNamed("CreateSoundBufferFromFile").empty());
}

TEST_F(PlaySoundTest, AMissingFileLeavesTheChosenSlotEmptyAndNameless) {
  // The slot that the scan picks held another sound: it is released for the load that fails.
  ASSERT_EQ(form1.OpenSound(17, "beep.wav", 0), 1);
  form1.state.SlotFile[17] = "BEEP.WAV";
  platform.ScriptRandom({0.5f});
  EXPECT_EQ(Play("missing.wav"), 0);
  EXPECT_FALSE(Buffer(17));
  EXPECT_EQ(form1.state.SlotFile[17], "");
  ASSERT_EQ(platform.Messages().size(), 1u);
  EXPECT_EQ(platform.Messages()[0].text, "Error opening file MISSING.WAV");
  EXPECT_EQ(platform.Messages()[0].caption, "Error! ");
  EXPECT_EQ(platform.Messages()[0].icon, MessageIcon::Exclamation);
  // The next request tries the file again.
  EXPECT_EQ(Play("missing.wav"), 0);
  EXPECT_EQ(platform.Messages().size(), 2u);
}

TEST_F(PlaySoundTest, ErrorFlagMarksFailuresOnTheCopyPathOnly) {
  const std::int16_t first = Play("beep.wav");

  // A copy that cannot be made becomes a load from the file, and the flag ends false.
  device.FailCall("DuplicateSoundBuffer", 1);
  // Set beforehand, so that finding it false afterwards proves that the request cleared it.
  globals.ErrorFlag = true;
  const std::int16_t reloaded = Play("beep.wav");
  EXPECT_GE(reloaded, 1);
  EXPECT_NE(reloaded, first);
  EXPECT_EQ(device.FilesRead(), 2);
  EXPECT_FALSE(globals.ErrorFlag);

  // A failing setting after the copy stays marked.
  device.FailCall("SetPan", 1);
  // The clock has not moved, so both earlier plays are still going and this request makes a copy
  // again.
  EXPECT_GE(Play("beep.wav"), 1);
  EXPECT_TRUE(globals.ErrorFlag);

  // On the reuse path and the load path the same failure leaves the flag alone.
  clock.Advance(2);
  globals.ErrorFlag = false;
  device.FailCall("SetPan", 1);
  // All the copies have ended by now, so this request restarts an idle slot. The later one for
  // long.wav finds no slot holding it and loads the file.
  EXPECT_EQ(form1.state.SlotFile[std::size_t(Play("beep.wav"))], "BEEP.WAV");
  EXPECT_FALSE(globals.ErrorFlag);
  device.FailCall("SetVolume", 1);
  EXPECT_GE(Play("long.wav"), 1);
  EXPECT_FALSE(globals.ErrorFlag);
}

TEST_F(PlaySoundTest, ThreeDimensionalSlotsGetTheirBufferAtTheListener) {
  const std::int16_t slot = Play("beep.wav", Flag3D);
  ASSERT_GE(slot, 1);
  const Buffer3DRef b3 = form1.state.Slot3DBuffer[std::size_t(slot)];
  ASSERT_TRUE(b3);
  // The distance is the Default3DDistance that the fixture sets.
  EXPECT_EQ(device.CallsNamed("SetMinDistance").back().args[0], 1.0);
  // Moves the sound away first; without this the check for the origin after reuse would prove
  // nothing.
  form1.SetPosition(slot, 3, 4, 0);
  clock.Advance(2);
  // Reuse puts it back at the origin.
  EXPECT_EQ(Play("beep.wav", Flag3D), slot);
  EXPECT_EQ(*device.AppliedPosition(form1.state.Slot3DBuffer[std::size_t(slot)]),
            (SimulatedDevice::Position3D{0, 0, 0}));
  // A copy of a 3D sound gets a 3D buffer of its own.
  const std::int16_t copy = Play("beep.wav", Flag3D);
  EXPECT_NE(copy, slot);
  EXPECT_TRUE(form1.state.Slot3DBuffer[std::size_t(copy)]);
  EXPECT_EQ(device.FilesRead(), 1);
}

}  // namespace
}  // namespace tripfield
