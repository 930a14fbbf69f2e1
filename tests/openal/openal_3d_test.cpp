// Sounds placed around the listener, and deferred changes, heard on the loopback mix.

#include <gtest/gtest.h>

#include <string>

#include "loopback_fixture.h"

namespace tripfield::test {
namespace {

// How much louder one side must be to count as the side the sound is on.
constexpr double SideMarginDb = 3.0;

class Spatial3DTest : public LoopbackTest {
 protected:
  // A looping 3D tone, so that it can be heard before and after a change.
  Buffer3DRef Start3D(const ToneSpec& spec = {.seconds = 0.5}) {
    tone = Load(spec, Engine3DFlags);
    const Buffer3DRef placed = device->GetDirectSound3DBuffer(tone);
    EXPECT_TRUE(placed);
    EXPECT_TRUE(device->SetMinDistance(placed, 1.0f, DS3D_IMMEDIATE));
    EXPECT_TRUE(device->Play(tone, DSBPLAY_LOOPING));
    return placed;
  }
  // Left minus right, in dB, over the next 0.1 s.
  double Balance() {
    const Mix mix = Render(0.1);
    return mix.LevelDb(0, 0.02, 0.1) - mix.LevelDb(1, 0.02, 0.1);
  }
  double Level() {
    const Mix mix = Render(0.1);
    return std::max(mix.LevelDb(0, 0.02, 0.1), mix.LevelDb(1, 0.02, 0.1));
  }

  BufferRef tone;
};

struct SideCase {
  const char* name;
  float x, z;
  int side;  // -1 left, 0 centre, 1 right
};
void PrintTo(const SideCase& row, std::ostream* out) {
  *out << row.name;
}

class SideTest : public Spatial3DTest, public ::testing::WithParamInterface<SideCase> {};

// Listener at the origin facing +z, DirectSound's default: +x is to the right.
TEST_P(SideTest, TheSoundIsHeardOnItsSide) {
  const SideCase& row = GetParam();
  const Buffer3DRef placed = Start3D();
  ASSERT_TRUE(device->SetPosition(placed, row.x, 0.0f, row.z, DS3D_IMMEDIATE));
  const double balance = Balance();
  if (row.side > 0) {
    EXPECT_LT(balance, -SideMarginDb);
  } else if (row.side < 0) {
    EXPECT_GT(balance, SideMarginDb);
  } else {
    EXPECT_NEAR(balance, 0.0, LevelTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(Places, SideTest,
                         ::testing::Values(SideCase{"FrontRight", 3, 4, 1},
                                           SideCase{"FrontLeft", -3, 4, -1},
                                           SideCase{"Ahead", 0, 4, 0}, SideCase{"Behind", 0, -4, 0},
                                           SideCase{"BehindRight", 3, -4, 1},
                                           SideCase{"AtTheListener", 0, 0, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Spatial3DTest, AheadAtTheMinimumDistanceItSoundsAsLoudAsUnplaced) {
  const Buffer3DRef placed = Start3D();
  ASSERT_TRUE(device->SetPosition(placed, 0.0f, 0.0f, 1.0f, DS3D_IMMEDIATE));
  EXPECT_NEAR(Level(), AmplitudeDb(0.5), LevelTolerance);
}

TEST_F(Spatial3DTest, DistanceBeyondTheMinimumLowersTheLevelByTheRolloff) {
  const Buffer3DRef placed = Start3D();
  ASSERT_TRUE(device->SetPosition(placed, 0.0f, 0.0f, 1.0f, DS3D_IMMEDIATE));
  const double near = Level();

  // Rolloff 1: five times the minimum distance is a fifth of the amplitude.
  ASSERT_TRUE(device->SetPosition(placed, 0.0f, 0.0f, 5.0f, DS3D_IMMEDIATE));
  EXPECT_NEAR(Level() - near, AmplitudeDb(0.2), LevelTolerance);

  ASSERT_TRUE(device->SetMinDistance(placed, 5.0f, DS3D_IMMEDIATE));
  EXPECT_NEAR(Level() - near, 0.0, LevelTolerance);

  ASSERT_TRUE(device->SetMinDistance(placed, 1.0f, DS3D_IMMEDIATE));
  ASSERT_TRUE(device->SetRolloffFactor(listener, 0.0f, DS3D_IMMEDIATE));
  EXPECT_NEAR(Level() - near, 0.0, LevelTolerance);

  ASSERT_TRUE(device->SetRolloffFactor(listener, 2.0f, DS3D_IMMEDIATE));
  EXPECT_NEAR(Level() - near, AmplitudeDb(1.0 / 9.0), LevelTolerance);
}

TEST_F(Spatial3DTest, TheListenersPlaceAndFacingDecideTheSide) {
  const Buffer3DRef placed = Start3D();
  ASSERT_TRUE(device->SetPosition(placed, 3.0f, 0.0f, 4.0f, DS3D_IMMEDIATE));
  ASSERT_LT(Balance(), -SideMarginDb);

  // From (6, 0, 4) facing +z the sound is to the left.
  ASSERT_TRUE(device->SetListenerPosition(listener, 6.0f, 0.0f, 4.0f, DS3D_IMMEDIATE));
  EXPECT_GT(Balance(), SideMarginDb);

  // Back at the origin but facing +x, the sound at (0, 0, 4) is to the left.
  ASSERT_TRUE(device->SetListenerPosition(listener, 0.0f, 0.0f, 0.0f, DS3D_IMMEDIATE));
  ASSERT_TRUE(device->SetPosition(placed, 0.0f, 0.0f, 4.0f, DS3D_IMMEDIATE));
  ASSERT_TRUE(
      device->SetListenerOrientation(listener, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, DS3D_IMMEDIATE));
  EXPECT_GT(Balance(), SideMarginDb);
}

TEST_F(Spatial3DTest, DeferredChangesWaitForTheCommit) {
  const Buffer3DRef placed = Start3D();
  ASSERT_TRUE(device->SetPosition(placed, -3.0f, 0.0f, 4.0f, DS3D_IMMEDIATE));
  ASSERT_GT(Balance(), SideMarginDb);

  ASSERT_TRUE(device->SetPosition(placed, 3.0f, 0.0f, 4.0f, DS3D_DEFERRED));
  EXPECT_GT(Balance(), SideMarginDb);
  ASSERT_TRUE(device->CommitDeferredSettings(listener));
  EXPECT_LT(Balance(), -SideMarginDb);

  // The listener's own settings wait as well: from (6, 0, 4) the sound is to the left.
  ASSERT_TRUE(device->SetListenerPosition(listener, 6.0f, 0.0f, 4.0f, DS3D_DEFERRED));
  ASSERT_TRUE(device->SetMinDistance(placed, 10.0f, DS3D_DEFERRED));
  const double before = Level();
  EXPECT_LT(Balance(), -SideMarginDb);
  ASSERT_TRUE(device->CommitDeferredSettings(listener));
  EXPECT_GT(Balance(), SideMarginDb);
  // From 5 units away with the minimum at 1 (a fifth) to 3 units away within the minimum of 10.
  EXPECT_NEAR(Level() - before, AmplitudeDb(5.0), LevelTolerance);
}

TEST_F(Spatial3DTest, AStereoFileIn3DIsMixedToOneAndPlaced) {
  const Buffer3DRef placed =
      Start3D({.channels = 2, .seconds = 0.5, .amplitude = 0.6, .rightAmplitude = 0.2});
  ASSERT_TRUE(device->SetPosition(placed, 0.0f, 0.0f, 1.0f, DS3D_IMMEDIATE));
  const Mix mix = Render(0.1);
  EXPECT_NEAR(mix.LevelDb(0, 0.02, 0.1), AmplitudeDb(0.4), LevelTolerance);
  EXPECT_NEAR(mix.LevelDb(1, 0.02, 0.1), AmplitudeDb(0.4), LevelTolerance);

  ASSERT_TRUE(device->SetPosition(placed, -3.0f, 0.0f, 4.0f, DS3D_IMMEDIATE));
  EXPECT_GT(Balance(), SideMarginDb);
}

TEST_F(Spatial3DTest, ACopyOfA3DBufferIsPlacedOnItsOwn) {
  const Buffer3DRef placed = Start3D();
  ASSERT_TRUE(device->SetPosition(placed, -3.0f, 0.0f, 4.0f, DS3D_IMMEDIATE));
  ASSERT_TRUE(device->SetVolume(tone, -10000));

  const BufferRef copy = device->DuplicateSoundBuffer(soundDevice, tone);
  ASSERT_TRUE(device->SetVolume(copy, 0));
  const Buffer3DRef copyPlaced = device->GetDirectSound3DBuffer(copy);
  ASSERT_TRUE(copyPlaced);
  ASSERT_TRUE(device->SetPosition(copyPlaced, 3.0f, 0.0f, 4.0f, DS3D_IMMEDIATE));
  ASSERT_TRUE(device->Play(copy, DSBPLAY_LOOPING));
  EXPECT_LT(Balance(), -SideMarginDb);
}

}  // namespace
}  // namespace tripfield::test
