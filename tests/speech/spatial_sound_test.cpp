/*
 * Checks how a cell's place on the field becomes stereo pan and pitch. The first test calls
 * PlaceOfCell alone with rows and columns; the others go through the speaker in a simulated world
 * and look at what its device was told. The fixture's Announce moves the clock on, writes one code
 * to the board, announces that cell and returns the first sound started since, so the tests can
 * compare its file, pan and frequency.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "speech/spatial_cues.h"
#include "tests/support/speech_world.h"

namespace tripfield {
namespace {

// Cues on, then the number of rows and columns, both counted from 1. Row 6, column 20 is thus the
// exact middle of Large, while Small has an even count each way and no middle cell.
constexpr SpatialCues Large{true, 11, 39};
constexpr SpatialCues Small{true, 8, 8};
constexpr std::int32_t OwnRate = 22050;  // of every test sound

TEST(PlaceOfCell, ColumnsSpanTheRangeAndRowsThePitch) {
  const struct {
    SpatialCues cues;
    int row, col;
    // Grows evenly from the first column to the last. Column 4 of Small is 3 of 7 steps across,
    // which leaves one seventh of FieldPan to the left: -214.
    std::int16_t pan;
    // A factor on the sound's own rate, 0.02 for each row away from the middle. Row 1 of Large is
    // 5 rows above row 6, so 1.10; row 0 of Small is 4.5 above the middle, so 1.09, and row -3 is
    // held to that same value.
    double pitch;
  } cases[] = {
      {Large, 6, 1, -FieldPan, 1.0},
      {Large, 6, 20, 0, 1.0},
      {Large, 6, 39, FieldPan, 1.0},
      {Large, 6, 2, -1421, 1.0},  // one column in 38 of the span
      {Large, 1, 20, 0, 1.10},    // top row highest
      {Large, 11, 20, 0, 0.90},
      {Small, 1, 1, -FieldPan, 1.07},
      {Small, 8, 8, FieldPan, 0.93},
      // The edge ring lies just beyond the field; anything further out is heard on the ring.
      {Large, 6, 0, -(FieldPan + EdgeBeyond), 1.0},
      {Large, 6, 40, FieldPan + EdgeBeyond, 1.0},
      {Small, 0, 9, FieldPan + EdgeBeyond, 1.09},
      {Small, 12, 41, FieldPan + EdgeBeyond, 0.91},
      {Small, -3, 4, -214, 1.09},
      // Off: every cell in the middle at its own pitch.
      {{false, 11, 39}, 1, 1, 0, 1.0},
      {{false, 11, 39}, 0, 40, 0, 1.0},
  };
  for (const auto& c : cases) {
    const SoundPlace place = PlaceOfCell(c.cues, c.row, c.col);
    EXPECT_EQ(place.Pan, c.pan) << c.row << "," << c.col;
    EXPECT_NEAR(place.Pitch, c.pitch, 1e-9) << c.row << "," << c.col;
  }
}

class SpatialAnnouncementTest : public ::testing::Test {
 protected:
  SpatialAnnouncementTest() {
    world.Sounds({"wedge.wav", "edge.wav", "wunknown.wav", "unknown.wav", "flagged.wav", "3nm.wav"},
                 0.5);
    for (auto& row : board)
      row.fill(CellEdge);
  }
  // Announces one cell and answers how its sound was heard.
  testing::Heard Announce(std::int16_t code, bool wordMode, int row, int col,
                          SpatialCues cues = Large) {
    world.clock.Advance(1);  // let the last sound end
    // Row and column index the board directly, so they must lie on it, edge ring included. Codes
    // of earlier calls in the same test stay where they were.
    board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = code;
    const std::size_t mark = world.Mark();
    world.speaker.AnnounceCell(board, wordMode, std::int16_t(row), std::int16_t(col), cues);
    for (std::size_t i = mark; i < world.Transcript().size(); ++i) {
      // Entries of other kinds, such as a sound being stopped, are passed over.
      if (world.Transcript()[i].kind == testing::Heard::Kind::Started) return world.Transcript()[i];
    }
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and
    // an empty Heard goes back to the caller.
    ADD_FAILURE() << "nothing heard";
    return {};
  }
  // Rounded, because the device takes a whole number and the product may fall just short of one:
  // 22050 times 1.10 is 24255, times 0.90 is 19845.
  static std::int32_t Rate(double pitch) {
    return static_cast<std::int32_t>(std::lround(OwnRate * pitch));
  }

  testing::SpeechWorld world;
  CellGrid board{};
};

TEST_F(SpatialAnnouncementTest, ShortSoundsMoveAndChangePitchWordsAndNumbersOnlyMove) {
  const struct {
    std::int16_t code;
    bool wordMode;
    int row, col;
    const char* file;
    std::int32_t pan, frequency;
  } cases[] = {
      {CellUnknown, false, 1, 1, "unknown.wav", -FieldPan, Rate(1.10)},
      {CellUnknown, false, 11, 39, "unknown.wav", FieldPan, Rate(0.90)},
      {CellUnknown, true, 1, 1, "wunknown.wav", -FieldPan, OwnRate},
      {3, false, 1, 39, "3nm.wav", FieldPan, OwnRate},
      {3, true, 11, 1, "3nm.wav", -FieldPan, OwnRate},
      {CellEdge, false, 0, 40, "edge.wav", FieldPan + EdgeBeyond, Rate(1.12)},
      {CellEdge, true, 12, 0, "wedge.wav", -(FieldPan + EdgeBeyond), OwnRate},
  };
  for (const auto& c : cases) {
    const testing::Heard heard = Announce(c.code, c.wordMode, c.row, c.col);
    EXPECT_EQ(heard.file, c.file) << c.row << "," << c.col;
    EXPECT_EQ(heard.pan, c.pan) << c.file;
    EXPECT_EQ(heard.frequency, c.frequency) << c.file;
  }
}

TEST_F(SpatialAnnouncementTest, ASoundOncePitchedIsHeardAtItsOwnRateWhenNotPlaced) {
  // A slot, and a copy made of it while it still plays, keep the last rate they were given.
  Announce(CellUnknown, false, 1, 1);
  // The half-second sound is over by now, so this Play can meet the slot that was last pitched to
  // 1.10.
  world.clock.Advance(1);
  world.speaker.Play("unknown.wav");
  Announce(CellUnknown, false, 11, 39);
  world.speaker.Play("unknown.wav");  // while the pitched one plays: a copy
  Announce(CellUnknown, false, 11, 39, {});
  std::vector<std::pair<std::int32_t, std::int32_t>> heard;
  for (const testing::Heard& h : world.Transcript()) {
    if (h.kind == testing::Heard::Kind::Started) heard.emplace_back(h.pan, h.frequency);
  }
  // In order: high on the left, plain, low on the right, the plain copy, and the cell announced
  // with empty cues.
  const std::vector<std::pair<std::int32_t, std::int32_t>> want = {
      {-FieldPan, Rate(1.10)}, {0, OwnRate}, {FieldPan, Rate(0.90)}, {0, OwnRate}, {0, OwnRate}};
  EXPECT_EQ(heard, want);
}

TEST_F(SpatialAnnouncementTest, WithTheCuesOffTheSoundsArePlayedAsAlways) {
  Announce(CellUnknown, false, 1, 1, {false, 11, 39});
  Announce(CellEdge, false, 0, 40, {false, 11, 39});
  // The device's own calls are read here, since the transcript would show the same rate whether
  // SetFrequency was left out or called with the sound's own rate.
  for (const SimulatedDevice::Call& call : world.device.Calls()) {
    if (call.name == "SetPan") {
      EXPECT_EQ(call.args, std::vector<double>{0});
    }
    EXPECT_NE(call.name, "SetFrequency");
  }
}

}  // namespace
}  // namespace tripfield
