#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "tests/game/board_picture.h"
#include "tests/support/game_scenario.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;
using testing::GameScenario;
using testing::Heard;
using testing::Picture;
using Rows = std::vector<std::string>;

// An 8 x 8 field: the given rows on top, unknown cells below them.
Rows Field(Rows top) {
  top.resize(8, "........");
  return top;
}

// Every recording lasts 0.2 s unless a test says otherwise.
struct Scenario : GameScenario {
  Scenario() { AllSounds(0.2); }
};

// A game on `board` (chosen as the menu's first item), played with `keys`.
void Play(GameScenario& s, const Rows& board, std::vector<std::int16_t> keys,
          std::vector<float> draws = {}) {
  s.AtGameStart([&s, board, draws](GameState& g) {
    GameScenario::LayBoard(g.model, board);
    // Drawn after the new game has laid its own mines: these are the first reveal's.
    if (!draws.empty()) s.platform.ScriptRandom(draws);
  });
  s.KeyAtNextWait(vk::Enter);
  for (std::int16_t key : keys)
    s.KeyAtNextWait(key);
  s.Run();
}

// From the first start of `file` on, each event with the seconds since the one before, as
// "0.25 start cleared.wav", the music left out. In hundredths: the seconds clock is single
// precision, and at ten in the morning a timed wait may run over by 1/256 s.
std::vector<std::string> Steps(const GameScenario& s, const std::string& file) {
  const Heard* first = s.FirstStart(file);
  std::vector<std::string> events;
  if (first == nullptr) return events;
  double last = first->time;
  for (const Heard& h : s.Transcript()) {
    if (&h < first || h.file == "song.wav") continue;
    char line[96];
    std::snprintf(line, sizeof line, "%.2f %s %s", h.time - last,
                  h.kind == Heard::Kind::Started ? "start" : "stop", h.file.c_str());
    events.push_back(line);
    last = h.time;
  }
  return events;
}

// Every sound the engine starts takes a draw of its own (where its scan for a slot begins), so
// the game's draws come after one for each sound started since the board was laid.
std::vector<float> AfterSounds(int sounds, std::vector<float> draws) {
  draws.insert(draws.begin(), static_cast<std::size_t>(sounds), 0.5f);
  return draws;
}

TEST(Reveal, ANumberedCellClearsAloneWithOneTickAndNoCount) {
  Scenario s;
  Play(s, Field({".*......"}), {vk::Enter});
  EXPECT_THAT(
      Steps(s, "unknown.wav"),  // the first cell, announced as the game starts
      ElementsAre("0.00 start unknown.wav", "0.25 start cleared.wav", "0.00 start 1nm.wav"));
  EXPECT_EQ(s.Model().Cell(1, 1), 1);
}

TEST(Reveal, AFloodStopsAtMarksTicksForEachCellAndThenSpeaksTheCount) {
  Scenario s;
  const Rows field = Field({
      "...f....",
      "...?....",
      "f?f*....",
  });
  Play(s, field, {vk::Enter});
  EXPECT_THAT(
      Steps(s, "cleared.wav"),
      ElementsAre("0.00 start cleared.wav", "0.25 start cleared.wav", "0.25 start cleared.wav",
                  "0.25 start cleared.wav", "0.25 start cleared.wav", "0.25 start cleared.wav",
                  "0.20 start 6nm.wav", "0.20 start wcellscleared.wav", "0.20 start empty.wav"));
  EXPECT_EQ(Picture(s.Model()), Field({
                                    "000f....",
                                    "001?....",
                                    "f?f*....",
                                }));
}

TEST(Reveal, TheFirstEnterOfAGameMovesAMineFromUnderTheCursor) {
  const std::int16_t Enter = vk::Enter;
  const struct {
    const char* name;
    std::vector<std::int16_t> keys;
    std::vector<float> draws;  // a row, then a column: 0.1875 is 2, 0.5625 is 5, 0.9375 is 8
    std::vector<std::string> heard;
    std::int16_t firstCell;  // what the top-left cell ends as
    bool mineMovedTo85;
  } cases[] = {
      {"a taken cell is drawn again",
       {Enter},
       AfterSounds(1, {0.1875f, 0.1875f, 0.9375f, 0.5625f}),  // the first cell's announcement
       {"cleared.wav", "1nm.wav"},
       1,
       true},
      {"the draw puts the mine back",
       {Enter},
       AfterSounds(1, {0.0f, 0.0f, 0.9375f, 0.5625f}),
       {"explosion.wav", "wsorry.wav", "wreview.wav"},
       CellBomb,
       false},
      {"a flag on the mine stays",
       {vk::Space, Enter},
       AfterSounds(2, {0.9375f, 0.5625f}),
       {"flagged.wav", "error.wav"},
       CellFlagged,
       true},
      // The first Enter met no mine. A second one that drew would move the mine away.
      {"only the first Enter",
       {vk::Right, Enter, vk::Left, Enter},
       AfterSounds(5, {0.9375f, 0.5625f}),
       {"unknown.wav", "cleared.wav", "2nm.wav", "unknown.wav", "explosion.wav", "wsorry.wav",
        "wreview.wav"},
       CellBomb,
       false},
  };
  for (const auto& c : cases) {
    Scenario s;
    Play(s, Field({"*.......", ".*......"}), c.keys, c.draws);
    EXPECT_EQ(s.StartedAfterGreeting(), c.heard) << c.name;
    EXPECT_EQ(s.Model().Cell(1, 1), c.firstCell) << c.name;
    EXPECT_EQ(s.Model().Mine(1, 1), !c.mineMovedTo85) << c.name;
    EXPECT_EQ(s.Model().Mine(8, 5), c.mineMovedTo85) << c.name;
    EXPECT_TRUE(s.Model().Mine(2, 2)) << c.name;
  }
}

TEST(Reveal, EnterOnANumberFlagsAroundItSilentlyWhenTheCountMatches) {
  Scenario s;
  const Rows field = Field({
      "2F......",
      "*2......",
  });
  Play(s, field, {vk::Enter, vk::Down, vk::Right, vk::Enter, vk::Left, vk::Enter});
  EXPECT_THAT(s.StartedAfterGreeting(),
              ElementsAre(/* Enter on the 2: silence */ "flagged.wav", "2nm.wav",
                          /* Enter on the other 2, with seven around it */ "error.wav",
                          "flagged.wav", /* Enter on a flag */ "error.wav"));
  EXPECT_EQ(Picture(s.Model()), Field({"2F......", "F2......"}));
  EXPECT_EQ(s.Model().size.FlagsLeft, 0);
  EXPECT_FALSE(s.Game().GameOver);
}

TEST(Reveal, APossibleMarkLeftWithNoFlagLeftIsNoWinAndTheLastRevealWins) {
  Scenario s;
  const Rows field = {
      "*1?",
      "110",
      "000",
  };
  Play(s, field, {vk::Space, vk::Right, vk::Right, vk::Space, vk::Enter});
  std::vector<std::string> heard = s.StartedAfterGreeting();
  heard.resize(7);
  EXPECT_THAT(heard, ElementsAre("flagged.wav", "1nm.wav", "possibility.wav", "unknown.wav",
                                 "cleared.wav", "empty.wav", "wcongratz.wav"));
  EXPECT_TRUE(s.Game().GameOver);
}

TEST(Reveal, RevealingEverySafeCellIsNoWinUntilTheLastFlag) {
  Scenario s;
  const Rows field = {
      "*10",
      "110",
      "00.",
  };
  Play(s, field, {vk::PageDown, vk::End, vk::Enter, vk::Home, vk::PageUp, vk::Space});
  std::vector<std::string> heard = s.StartedAfterGreeting();
  heard.resize(8);
  EXPECT_THAT(heard, ElementsAre("empty.wav", "unknown.wav", "cleared.wav", "empty.wav",
                                 "empty.wav", "unknown.wav", "flagged.wav", "wcongratz.wav"));
  EXPECT_EQ(s.FirstStart("wcongratz.wav")->time, s.FirstStart("flagged.wav")->time);
  EXPECT_TRUE(s.Game().GameOver);
  EXPECT_EQ(s.Model().Cell(1, 1), CellFlagged);  // the review keeps the flags
}

TEST(Reveal, AfterALossTheMinesAreBombsTheFalseMarksUnknownAndTheReviewStillMoves) {
  Scenario s;
  const Rows field = {
      ".F.f",
      "22.*",
      "*.?.",
  };
  Play(s, field,
       {vk::Enter, vk::Down, vk::End, vk::Enter,
        // in review
        vk::Up, vk::Left, vk::Left, vk::Space, vk::Escape});
  EXPECT_THAT(s.StartedAfterGreeting(),
              ElementsAre("cleared.wav", "1nm.wav", "2nm.wav", "unknown.wav", "explosion.wav",
                          "wsorry.wav", "wreview.wav",
                          /* the false flag */ "unknown.wav", "unknown.wav", "bomb.wav",
                          "error.wav", "menu1.wav"));
  const Rows afterLoss = {
      "1B..",
      "22.B",
      "B...",
  };
  EXPECT_EQ(Picture(s.Model()), afterLoss);
}

TEST(Reveal, AltDuringTheLossSequenceSilencesItAndIsThenAReviewKey) {
  Scenario s;
  s.Sound("explosion.wav", 2.0);
  s.WhenStarted("explosion.wav", [&s] { s.KeyAt(s.Now() + 0.5, vk::Alt, AltBit); });
  Play(s, Field({".*......"}), {vk::Enter, vk::Right, vk::Enter, vk::Enter});
  EXPECT_THAT(
      Steps(s, "explosion.wav"),
      ElementsAre("0.00 start explosion.wav", "0.50 stop explosion.wav", "0.50 start wsorry.wav",
                  "0.00 stop wsorry.wav", "0.00 start wreview.wav", "0.00 stop wreview.wav",
                  "0.00 start error.wav",  // the Alt key, taken in review
                  "0.00 start menu1.wav"));
}

}  // namespace
}  // namespace tripfield
