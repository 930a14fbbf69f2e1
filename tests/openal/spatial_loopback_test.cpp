// The spatial cues as heard: the speech layer's cell sounds rendered on OpenAL Soft's loopback
// mix, measured as the level difference of the two sides and as pitch. The figures are printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "mix_levels.h"
#include "platform/simulated/simulated_platform.h"
#include "sound/engine/form1.h"
#include "sound/openal/openal_device.h"
#include "speech/sound_files.h"
#include "speech/speaker.h"
#include "tone_files.h"

namespace tripfield::test {
namespace {

// Builds the whole chain from a loopback OpenAL device through Form1 to the Speaker, asks the
// speaker for a cell or an edge sound, and measures the mix that comes out. Both recordings are
// the same tone, so a difference in side levels or pitch comes from the cues. Sounds are started
// one at a time, and each measurement outlasts its sound, so that no tail runs into the next one.
constexpr double ToneHz = 441.0;  // of the test's unknown.wav and edge.wav
// The cues are on, for 11 rows and 39 columns counted from 1, which puts the middle at row 6,
// column 20.
constexpr SpatialCues LargeOn{true, 11, 39};
constexpr SpatialCues LargeOff{false, 11, 39};

class SpatialLoopbackTest : public ::testing::Test {
 protected:
  static constexpr int Rate = 48000;

  void SetUp() override {
    device = OpenAlDevice::CreateLoopback(Rate);
    ASSERT_NE(device, nullptr);
    folder.WriteTone(std::string(UnknownSound), {.seconds = 0.25, .hz = ToneHz});
    folder.WriteTone(std::string(EdgeSound), {.seconds = 0.25, .hz = ToneHz});
    globals.AppPath = folder.Path().string() + "/";
    form1 = std::make_unique<Form1>(platform, *device, globals);
    form1->DSInit();
    // A message shown by now means the sound did not start properly. GoogleTest skips the test
    // body after a fatal failure in SetUp.
    ASSERT_TRUE(platform.Messages().empty());
    // The board below is filled with one value, so that position alone tells one announcement from
    // another.
    speaker = std::make_unique<Speaker>(platform, *form1, globals);
    for (auto& row : board)
      row.fill(CellUnknown);
  }

  struct Heard {
    // Above zero when the left side is the louder.
    double leftOverRightDb;
    double hz;
  };
  // Renders a sound just started, then lets it end.
  Heard Measure() {
    // 0.4 s leaves room for the 0.25 s tone even when a low row slows it down.
    const Mix mix{device->Render(static_cast<int>(0.4 * Rate)), Rate};
    const double left = mix.LevelDb(0, 0.03, 0.2);
    const double right = mix.LevelDb(1, 0.03, 0.2);
    // Pitch is read on the louder side, as a sound panned far over leaves little to measure on the
    // other.
    return {left - right, mix.PitchHz(left >= right ? 0 : 1, 0.03, 0.2)};
  }
  Heard Cell(SpatialCues cues, std::int16_t row, std::int16_t col) {
    speaker->AnnounceCell(board, false, row, col, cues);
    return Measure();
  }

  // The order matters: members are destroyed from the last to the first, so the speaker goes
  // before the Form1 it was built on, and that before the device and the platform.
  TempFolder folder;
  VirtualClock clock;
  SimulatedPlatform platform{clock};
  std::unique_ptr<OpenAlDevice> device;
  Globals globals;
  std::unique_ptr<Form1> form1;
  std::unique_ptr<Speaker> speaker;
  CellGrid board{};
};

TEST_F(SpatialLoopbackTest, TheColumnIsHeardBetweenTheSidesAndTheBumpJustBeyond) {
  const struct {
    const char* what;
    std::int16_t col;
    double leftOverRightDb;
  } cases[] = {
      {"first column", 1, FieldPan / 100.0},
      {"middle column", 20, 0.0},
      {"last column", 39, -FieldPan / 100.0},
  };
  for (const auto& c : cases) {
    // Row 6 is the middle one, so only the column is at work.
    const Heard heard = Cell(LargeOn, 6, c.col);
    std::printf("large board, row 6, %s (%d): left - right %+.2f dB\n", c.what, c.col,
                heard.leftOverRightDb);
    EXPECT_NEAR(heard.leftOverRightDb, c.leftOverRightDb, 0.5) << c.what;
  }
  // Columns 0 and 40 lie one step outside the board's 1 to 39.
  for (std::int16_t col : {std::int16_t{0}, std::int16_t{40}}) {
    speaker->PlayEdgeSound(LargeOn, 6, col);
    const Heard heard = Measure();
    std::printf("large board, the bump at column %d: left - right %+.2f dB\n", col,
                heard.leftOverRightDb);
    // Pan counts in hundredths of a decibel. The absolute value lets one figure serve both sides.
    EXPECT_NEAR(std::abs(heard.leftOverRightDb), (FieldPan + EdgeBeyond) / 100.0, 0.5);
  }
}

TEST_F(SpatialLoopbackTest, TheTopRowIsHeardHigherThanTheBottomRow) {
  const struct {
    const char* what;
    std::int16_t row;
    double share;
  } cases[] = {
      {"top row", 1, 1.0 + 5 * PitchPerRow},
      {"middle row", 6, 1.0},
      {"bottom row", 11, 1.0 - 5 * PitchPerRow},
  };
  for (const auto& c : cases) {
    // Column 20 keeps the sound centred. Rows 1 and 11 are both five rows from the middle, hence
    // the 5 in the expected shares.
    const Heard heard = Cell(LargeOn, c.row, 20);
    std::printf("large board, %s (%d): %.1f Hz, %+.1f %% of its own %.0f Hz\n", c.what, c.row,
                heard.hz, 100.0 * (heard.hz / ToneHz - 1.0), ToneHz);
    EXPECT_NEAR(heard.hz, ToneHz * c.share, 1.0) << c.what;
  }
}

TEST_F(SpatialLoopbackTest, WithTheCuesOffEverySoundIsCentredAtItsOwnPitch) {
  // Pitched first, so that a rate left in the slot would show.
  Cell(LargeOn, 1, 1);
  // Two opposite corners, where the cues would be strongest, and the middle.
  for (auto [row, col] : {std::pair{1, 1}, {6, 20}, {11, 39}}) {
    const Heard heard = Cell(LargeOff, std::int16_t(row), std::int16_t(col));
    std::printf("cues off, (%d, %d): left - right %+.2f dB, %.1f Hz\n", row, col,
                heard.leftOverRightDb, heard.hz);
    EXPECT_NEAR(heard.leftOverRightDb, 0.0, 0.5);
    EXPECT_NEAR(heard.hz, ToneHz, 1.0);
  }
}

}  // namespace
}  // namespace tripfield::test
