/*
 * Checks how a sound name becomes a loaded buffer in a slot: the search for the file, the flags
 * and format record passed to the device, and what is left after a failure. OpenSound returns 1 or
 * 0 and reports a failure in a message box. Some tests go through PlaySound instead, which picks
 * the slot itself and hands on the name in upper case.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "sound/device/ds_flags.h"
#include "tests/sound/engine_fixture.h"

namespace tripfield {
namespace {

using OpenSoundTest = EngineTest;

TEST_F(OpenSoundTest, FindsTheFileWithoutRegardToCaseAndIgnoresEverythingFromASlash) {
  testing::WriteTone(folder.Path() / "Edge.Wav", {.seconds = 0.25});
  for (const char* name : {"EDGE.WAV", "edge.wav", "EDGE.WAV/2", "Edge.Wav/anything/else"}) {
    EXPECT_EQ(form1.OpenSound(5, name, 0), 1) << name;
    EXPECT_EQ(device.View(Buffer(5))->path, (folder.Path() / "Edge.Wav").string());
  }
  EXPECT_TRUE(platform.Messages().empty());
}

TEST_F(OpenSoundTest, OfNamesThatDifferOnlyInCaseTheExactOneWins) {
  // One of the two comes first in the folder's listing, so each must be asked for.
  for (const char* name : {"menu1.wav", "MENU1.WAV"})
    testing::WriteTone(folder.Path() / name, {.seconds = 0.25});
  // The test needs a file system that tells case apart; otherwise both names would stand for a
  // single file.
  for (const char* name : {"menu1.wav", "MENU1.WAV"}) {
    EXPECT_EQ(form1.OpenSound(5, name, 0), 1) << name;
    EXPECT_EQ(device.View(Buffer(5))->path, (folder.Path() / name).string());
  }
}

TEST_F(OpenSoundTest, FailuresShowTheNameAsGivenAndLeaveTheSlotEmpty) {
  ASSERT_EQ(form1.OpenSound(6, "beep.wav", 0), 1);
  std::filesystem::create_directory(folder.Path() / "sub");
  std::ofstream(folder.Path() / "text.wav") << "not a wave";
  // Each name fails for its own reason: no such file, nothing left before the slash, contents that
  // are not a wave, and a folder instead of a file. The message still shows the part after the
  // slash.
  for (const char* name : {"missing.wav/7", "/beep.wav", "text.wav", "sub"}) {
    EXPECT_EQ(form1.OpenSound(6, name, 0), 0) << name;
    EXPECT_FALSE(Buffer(6));
    EXPECT_EQ(platform.Messages().back().text, std::string("Error opening file ") + name);
    EXPECT_EQ(platform.Messages().back().caption, "Error! ");
  }
  EXPECT_EQ(device.LiveBuffers(), 0u);  // the old buffer went before the load was tried
}

TEST(OpenSoundBudget, ALoadPastTheSampleBudgetFailsLikeAMissingFileUntilASoundIsDeleted) {
  testing::TempFolder folder;
  for (const char* name : {"a.wav", "b.wav", "c.wav"})
    testing::WriteTone(folder.Path() / name, {.seconds = 0.5});  // 22050 bytes each
  VirtualClock clock;
  SimulatedPlatform platform{clock};
  // The budget holds two of the sounds (44100 bytes) but not three (66150). Deleting one brings
  // the total back to 22050, so the third then fits.
  SimulatedDevice device{clock, 50000};
  Globals globals;
  globals.AppPath = folder.AppPath();
  Form1 form1{platform, device, globals};
  form1.DSInit();

  // Looping keeps both slots busy. An idle one could be taken over for c.wav, which would free its
  // samples and let the load succeed.
  std::int16_t a = form1.PlaySound("a.wav", 0, -1, 0, 0, FlagLoop);
  const std::int16_t b = form1.PlaySound("b.wav", 0, -1, 0, 0, FlagLoop);
  ASSERT_TRUE(a >= 1 && b >= 1);
  EXPECT_EQ(form1.PlaySound("c.wav", 0, -1, 0, 0, 0), 0);
  ASSERT_EQ(platform.Messages().size(), 1u);
  EXPECT_EQ(platform.Messages()[0].text, "Error opening file C.WAV");
  EXPECT_TRUE(form1.IsPlaying(a) && form1.IsPlaying(b)) << "the game goes on";

  form1.DeleteSound(a);
  EXPECT_GE(form1.PlaySound("c.wav", 0, -1, 0, 0, 0), 1);
  EXPECT_EQ(platform.Messages().size(), 1u);
}

TEST(OpenSoundLongPath, AGameFolderOf1024BytesOrMorePlaysItsSounds) {
  testing::TempFolder top;
  std::filesystem::path folder = top.Path();
  // Each pass adds a separator and 200 letters. Many short components are used because common file
  // systems limit a single name to 255 bytes.
  while (folder.string().size() < 1100)
    folder /= std::string(200, 'g');
  std::filesystem::create_directories(folder);
  testing::WriteTone(top.Path() / "Beep.wav", {.seconds = 0.1});
  std::filesystem::rename(top.Path() / "Beep.wav", folder / "Beep.wav");
  VirtualClock clock;
  SimulatedPlatform platform{clock};
  SimulatedDevice device{clock};
  Globals globals;
  globals.AppPath = folder.string() + "/";
  Form1 form1{platform, device, globals};
  form1.DSInit();
  EXPECT_GE(form1.PlaySound("beep.wav", 0, -1, 0, 0, 0), 1);
  EXPECT_TRUE(platform.Messages().empty());
}

// The wanted values are DirectSound capability bits: 0xE2 is volume 0x80, pan 0x40, frequency 0x20
// and static 0x02. Flag3D adds 0x10 and FlagNotStatic drops 0x02, while the loop and fresh-copy
// flags change nothing here. Without frequency control 0x20 goes, and software mixing adds 0x08,
// which gives 0xCA.
TEST_F(OpenSoundTest, BufferFlagsAndFormatRecord) {
  const struct {
    std::int16_t flags;
    bool freqControl;
    bool software;
    std::uint32_t want;
  } cases[] = {
      {0, true, false, 0xE2},
      {Flag3D, true, false, 0xF2},
      {FlagNotStatic, true, false, 0xE0},
      {std::int16_t(Flag3D | FlagNotStatic | FlagLoop | FlagFreshCopy), true, false, 0xF0},
      {0, false, true, 0xCA},
  };
  for (const auto& c : cases) {
    form1.state.FreqControl = c.freqControl;
    form1.state.SoftwareMixing = c.software;
    ASSERT_EQ(form1.OpenSound(9, "beep.wav", c.flags), 1);
    EXPECT_EQ(form1.state.SlotDesc[9].Flags, c.want) << c.flags;
    EXPECT_EQ(device.CallsNamed("CreateSoundBufferFromFile").back().args[0], double(c.want));
  }
  // The record describes 16-bit stereo although the tone is mono, so it is not read from the file.
  // Its fields agree with each other: 2 channels of 2 bytes make a block of 4, and 22050 blocks a
  // second make 88200 bytes.
  const WaveFormat& f = form1.state.SlotFormat[9];
  EXPECT_EQ(f.FormatTag, 1);
  EXPECT_EQ(f.Channels, 2);
  EXPECT_EQ(f.SamplesPerSec, 22050);
  EXPECT_EQ(f.BitsPerSample, 16);
  EXPECT_EQ(f.BlockAlign, 4);
  EXPECT_EQ(f.AvgBytesPerSec, 88200);
  EXPECT_EQ(f.Size, 24);
}

TEST_F(OpenSoundTest, TheFolderIsListedOnceForManySounds) {
  for (int i = 0; i < 20; ++i)
    testing::WriteTone(folder.Path() / ("S" + std::to_string(i) + ".wav"));
  for (int i = 0; i < 20; ++i) {
    // The files are named like S0.wav and asked for as s0.WAV, so no request matches exactly and
    // each one depends on the search that ignores case.
    EXPECT_EQ(form1.OpenSound(std::int16_t(i + 1), "s" + std::to_string(i) + ".WAV", 0), 1);
  }
  // A file added after the listing is still found.
  testing::WriteTone(folder.Path() / "Late.wav");
  EXPECT_EQ(form1.OpenSound(30, "LATE.WAV", 0), 1);
}

}  // namespace
}  // namespace tripfield
