/*
 * Plays whole games through a scenario and checks what each command key sounds like and what it
 * leaves in the game state. Begin queues the keys and a hook that replaces the board once the game
 * starts; Run then plays until the keys run out, and the sounds after the greeting are compared
 * with a list. Two positions matter throughout: the cursor, and the announced cell, which looks
 * and scans move on their own and which F2 speaks again. File names starting with w are the spoken
 * words, the others the short style and the numbers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "tests/support/game_scenario.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;
using testing::GameScenario;

// Times expected further down are built from this length, so changing it shifts the clock readings
// in the status report test.
constexpr double Length = 0.2;  // of every recording

// The top-left corner of an 8 x 8 field; the rest is unknown and free of mines.
std::vector<std::string> Field(std::vector<std::string> corner) {
  // Missing rows are added empty and then padded with dots, so {"..*1"} becomes "..*1...." above
  // seven rows of unknown cells. Anything longer than 8 would be cut off.
  corner.resize(8);
  for (std::string& row : corner)
    row.resize(8, '.');
  return corner;
}

// Filled by position in braces, so {Corner, 2, 2} sets the picture and the cursor; the order of
// the fields is part of how the tests read.
struct Start {
  std::vector<std::string> picture;
  std::int16_t row = 1;  // the cursor, and the cell the game announces first
  std::int16_t col = 1;
  bool wordMode = false;
};

// An 8 x 8 game from the menu's first item, laid out while its greeting plays; then the keys,
// each at the next key wait.
void Begin(GameScenario& s, const Start& start, std::initializer_list<std::int16_t> keys) {
  // The Enter picks the first menu item and must be queued before the test's own keys, which would
  // otherwise go to the menu.
  s.AllSounds(Length).KeyAtNextWait(vk::Enter);
  s.KeysAtNextWaits(keys);
  // The start is captured by copy because the hook runs during Run, when the temporary passed to
  // Begin no longer exists. A test may add another hook after Begin; it runs after this one and
  // can override single fields.
  s.AtGameStart([start](GameState& g) {
    GameScenario::LayBoard(g.model, start.picture);
    g.CursorRow = g.AnnounceRow = start.row;
    g.CursorCol = g.AnnounceCol = start.col;
    g.WordMode = start.wordMode;
  });
}

// Around (2, 2) every cell sounds different; where the mines are does not matter to a look.
const std::vector<std::string> Corner = Field({"123", "405", "678"});

// The digits lie as on a numeric keypad: 7 is the cell up and left of the cursor, 3 the one down
// and right, 5 the cursor's own cell. From (1, 1) the 7 reaches (0, 0), which is a cell of the
// ring and still has a sound.
TEST(NeighbourLook, EachDigitAndItsKeypadKeyAnnounceOneNeighbourAndLeaveItAnnounced) {
  const struct {
    int digit;
    std::int16_t row, col;  // the cursor
    const char* heard;
    std::int16_t announceRow, announceCol;
  } cases[] = {
      {7, 2, 2, "1nm.wav", 1, 1},  {8, 2, 2, "2nm.wav", 1, 2},   {9, 2, 2, "3nm.wav", 1, 3},
      {4, 2, 2, "4nm.wav", 2, 1},  {5, 2, 2, "empty.wav", 2, 2}, {6, 2, 2, "5nm.wav", 2, 3},
      {1, 2, 2, "6nm.wav", 3, 1},  {2, 2, 2, "7nm.wav", 3, 2},   {3, 2, 2, "8nm.wav", 3, 3},
      {7, 1, 1, "edge.wav", 0, 0},  // the corner of the edge ring
      {3, 8, 8, "edge.wav", 9, 9},
  };
  for (const auto& c : cases) {
    for (std::int16_t key : {static_cast<std::int16_t>(vk::Digit0 + c.digit),
                             static_cast<std::int16_t>(vk::Numpad0 + c.digit)}) {
      // Each key gets a game of its own, so the announced cell starts at the cursor and not where
      // the last key left it.
      GameScenario s;
      Begin(s, {Corner, c.row, c.col}, {key});
      s.Run();
      EXPECT_THAT(s.StartedAfterGreeting(), ElementsAre(c.heard)) << "key " << key;
      EXPECT_EQ(s.Game().AnnounceRow, c.announceRow) << "key " << key;
      EXPECT_EQ(s.Game().AnnounceCol, c.announceCol) << "key " << key;
      EXPECT_EQ(s.Game().CursorRow, c.row) << "the cursor stays, key " << key;
      EXPECT_EQ(s.Game().CursorCol, c.col) << "the cursor stays, key " << key;
    }
  }
}

// The scan speaks the columns from one before the cursor to one after it and steps on once more
// after the last. With the cursor in column 2 it speaks 1, 2 and 3 and leaves 4; the announced row
// is the one scanned.
TEST(RowScan, CTAndBAnnounceThreeCellsAndLeaveTheColumnTwoPastTheCursor) {
  const struct {
    char key;
    std::int16_t row, col;
    std::vector<std::string> heard;
    std::int16_t announceRow;
  } cases[] = {
      {'C', 2, 2, {"4nm.wav", "empty.wav", "5nm.wav"}, 2},
      {'T', 2, 2, {"1nm.wav", "2nm.wav", "3nm.wav"}, 1},
      {'B', 2, 2, {"6nm.wav", "7nm.wav", "8nm.wav"}, 3},
      {'T', 1, 2, {"edge.wav", "edge.wav", "edge.wav"}, 0},  // the first row: the edge above
      {'C', 2, 1, {"edge.wav", "4nm.wav", "empty.wav"}, 2},  // column 1 starts at the edge
      {'B', 8, 8, {"edge.wav", "edge.wav", "edge.wav"}, 9},  // the last row: the edge below
  };
  for (const auto& c : cases) {
    GameScenario s;
    Begin(s, {Corner, c.row, c.col}, {vk::Letter(c.key)});
    s.Run();
    EXPECT_EQ(s.StartedAfterGreeting(), c.heard) << c.key << " at " << c.row << "," << c.col;
    EXPECT_EQ(s.Game().AnnounceRow, c.announceRow) << c.key;
    EXPECT_EQ(s.Game().AnnounceCol, c.col + 2) << c.key;
    EXPECT_EQ(s.Game().CursorRow, c.row) << c.key;
  }
}

TEST(RowScan, PausesAfterEachCell) {
  GameScenario s;
  // From row 1 the T scans the ring above, so all three sounds are the same file and their start
  // times can be collected by name.
  Begin(s, {Corner, 1, 2}, {vk::Letter('T')});
  s.Run();
  std::vector<double> edges;
  for (const testing::Heard& h : s.Transcript()) {
    if (h.kind == testing::Heard::Kind::Started && h.file == "edge.wav") edges.push_back(h.time);
  }
  ASSERT_EQ(edges.size(), 3u);
  // Each edge is heard to its end, then the scan waits 0.2 s.
  EXPECT_NEAR(edges[1] - edges[0], Length + 0.2, 0.02);
  EXPECT_NEAR(edges[2] - edges[1], Length + 0.2, 0.02);
}

TEST(RowScan, AtTheLastColumnOfTheWidestBoardF2AnnouncesNothingAndTheGameGoesOn) {
  GameScenario s;
  // The third menu item is needed here, so this test queues its own menu keys and keeps the board
  // the game draws. Where the mines fall makes no difference, since no cell is revealed.
  s.AllSounds(Length).KeysAtNextWaits({vk::Down, vk::Down, vk::Enter});  // 11 x 39
  s.KeysAtNextWaits({vk::Letter('C'), vk::Function(2), vk::Letter('A')});
  // The cursor goes in the last column, so that the scan's final step lands two columns beyond the
  // field.
  s.AtGameStart([](GameState& g) {
    g.CursorRow = g.AnnounceRow = 5;
    g.CursorCol = g.AnnounceCol = 39;
  });
  s.Run();
  // C leaves the announced column at 41, outside the board: F2 has nothing to announce.
  EXPECT_THAT(s.StartedAfterGreeting(),
              ElementsAre("unknown.wav", "unknown.wav", "edge.wav",            // C
                          "wunknown.wav", "30nm.wav", "9nm.wav", "5nm.wav"));  // A, now in words
  EXPECT_TRUE(s.Game().WordMode);
}

// One mine is laid, so the count of flags left starts at 1, falls to 0 with the flag and is back
// at 1 with the possible mark; the third Space leaves it there.
TEST(Marking, SpaceCyclesFlaggedPossibleUnknownWithTheShortSoundsInEitherStyle) {
  for (bool wordMode : {false, true}) {
    GameScenario s;
    Begin(s, {Field({"..*1"}), 1, 1, wordMode}, {vk::Space, vk::Space, vk::Space});
    // If the greeting announced cell (1, 1), its unknown.wav would set off the hook below before
    // any key was pressed.
    s.AtGameStart([](GameState& g) { g.AnnounceCol = 4; });  // a number: the same in both styles
    std::vector<int> flagsLeft;
    std::vector<std::int16_t> codes;
    for (const char* mark : {"flagged.wav", "possibility.wav", "unknown.wav"}) {
      // The model is read at the moment the sound starts, which shows that the cell and the count
      // have changed by then.
      s.WhenStarted(mark, [&] {
        flagsLeft.push_back(s.Model().size.FlagsLeft);
        codes.push_back(s.Model().Cell(1, 1));
      });
    }
    s.Run();
    EXPECT_THAT(s.StartedAfterGreeting(),
                ElementsAre("flagged.wav", "possibility.wav", "unknown.wav"))
        << "word style " << wordMode;
    EXPECT_THAT(flagsLeft, ElementsAre(0, 1, 1));
    EXPECT_THAT(codes, ElementsAre(CellFlagged, CellPossible, CellUnknown));
    EXPECT_EQ(s.Game().AnnounceRow, 1);
    EXPECT_EQ(s.Game().AnnounceCol, 1);
  }
}

TEST(Marking, SpaceOnARevealedCellPlaysTheErrorSoundAndChangesNothing) {
  GameScenario s;
  Begin(s, {Corner, 1, 3}, {vk::Space});
  s.AtGameStart([](GameState& g) {
    g.AnnounceRow = 5;  // Space sets the announce pair even when it changes nothing else
  });
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(), ElementsAre("error.wav"));
  EXPECT_EQ(s.Model().Cell(1, 3), 3);
  // The corner holds no mine, so there are no flags to place and an error must not alter that.
  EXPECT_EQ(s.Model().size.FlagsLeft, 0);
  EXPECT_EQ(s.Game().AnnounceRow, 1);
  EXPECT_EQ(s.Game().AnnounceCol, 3);
}

TEST(Marking, FlaggingTheLastMineWinsAtOnce) {
  GameScenario s;
  // The one mine is at (1, 5), under the cursor. Flagging it leaves no unknown cell and no flag,
  // so the win follows directly on the sound of the flag. The time is rounded to the nearest
  // second: 0.6 s is spoken as 1.
  Begin(s, {{"0001*", "00011", "00000"}, 1, 5}, {vk::Space});
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(),
              ElementsAre("flagged.wav", "wcongratz.wav", "wtimetocomplete.wav",   //
                          "wzero.wav", "wminutes.wav", "1nm.wav", "wseconds.wav",  // 0.6 s
                          "wreview.wav"));
  EXPECT_TRUE(s.Game().GameOver);
}

TEST(SwitchStyle, F2SwitchesTheStyleAndAnnouncesTheAnnouncedCellAgain) {
  GameScenario s;
  Begin(s, {Field({".f"}), 1, 1},
        {vk::Function(2), vk::Digit0 + 6, vk::Function(2), vk::Letter('X')});
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(),
              ElementsAre("wunknown.wav",            // F2: the cursor cell in words
                          "wflagged.wav",            // 6: the flag beside it, in words
                          "flagged.wav",             // F2: that flag again, short
                          "flagged.wav", "1nm.wav",  // X in the short style
                          "unknown.wav", "2nm.wav"));
  EXPECT_FALSE(s.Game().WordMode);
}

TEST(SoundLegend, F3PlaysTheLegendAndTheGameDoesNotSeeTheKeyThatLeavesIt) {
  GameScenario s;
  // Were the Escape passed on to the game, it would ask whether to quit. The Up after it shows
  // that the game takes keys again.
  Begin(s, {Corner, 2, 2}, {vk::Function(3), vk::Escape, vk::Up});
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(),
              ElementsAre("wsounds.wav", "wunknown.wav", "unknown.wav",  // the legend
                          "2nm.wav"));                                   // Up: (1, 2)
  EXPECT_EQ(s.FirstStart("wareyousure.wav"), nullptr);
}

TEST(Music, F4StopsTheMusicAndStartsItAgainAtTheFadedLevel) {
  GameScenario s;
  Begin(s, {Corner, 2, 2}, {vk::Function(4), vk::Function(4)});
  // The position in the transcript where the game begins. Entries before it belong to the menu and
  // its music and are skipped below.
  std::size_t gameStart = 0;
  s.WhenStarted("wbegin.wav", [&] { gameStart = s.Transcript().size(); });
  s.Run();
  std::vector<std::string> music;
  for (std::size_t i = gameStart; i < s.Transcript().size(); ++i) {
    const testing::Heard& h = s.Transcript()[i];
    if (h.file != "song.wav") continue;
    music.push_back(std::string(h.kind == testing::Heard::Kind::Started ? "start " : "stop ") +
                    std::to_string(h.volume) + (h.looping ? " looping" : ""));
  }
  // The last stop is the window closing when the keys have run out.
  EXPECT_THAT(music,
              ElementsAre("stop -1800 looping", "start -1800 looping", "stop -1800 looping"));
  // A slot other than 0 shows that the second F4 has the music playing again.
  EXPECT_NE(s.Game().MusicSlot, 0);
}

// Each F1 moves the start time forward by 4 s before the time is spoken. The first report reads
// 100.3 + 1.35 = 101.65 s, takes off 4 and gets 97.65 s: 1 minute and 38 seconds, spoken as 30 and
// 8. The win takes nothing off itself but keeps the 12 s of the three reports.
TEST(StatusReport, F1SaysTheFlagsPlacedTheMinesAndTheTimeAndTakesFourSecondsOffEachTime) {
  GameScenario s;
  // Two mines, at (1, 1) and (1, 6). Space flags the first, End goes to the last column, and the
  // Space there wins.
  Begin(s, {{"*0001*", "100011"}, 1, 1},
        {vk::Function(1), vk::Space, vk::Function(1), vk::End, vk::Function(1), vk::Space});
  float startTime = 0;
  s.AtGameStart([&](GameState& g) {
    // The reports read the clock 1.35, 3.50 and 5.66 s after this, the win 7.06 s after it.
    g.StartTime = startTime = s.platform.Timer() - 100.3f;
  });
  s.Run();
  const std::vector<std::vector<std::string>> groups = {
      {"wzero.wav", "wflagsplaced.wav", "2nm.wav", "wtime.wav"},  // F1: no flag yet, 2 mines
      {"1nm.wav", "wminutes.wav", "30nm.wav", "8nm.wav", "wseconds.wav"},  // 101.65 - 4 s
      {"flagged.wav"},                                                     // Space
      {"1nm.wav", "wflagsplaced.wav", "2nm.wav", "wtime.wav"},             // F1
      {"1nm.wav", "wminutes.wav", "30nm.wav", "6nm.wav", "wseconds.wav"},  // 103.80 - 8 s
      {"unknown.wav"},                                                     // End
      {"1nm.wav", "wflagsplaced.wav", "2nm.wav", "wtime.wav"},             // F1
      {"1nm.wav", "wminutes.wav", "30nm.wav", "4nm.wav", "wseconds.wav"},  // 105.96 - 12 s
      {"flagged.wav", "wcongratz.wav", "wtimetocomplete.wav"},  // Space on the last mine wins
      {"1nm.wav", "wminutes.wav", "30nm.wav", "5nm.wav", "wseconds.wav"},  // 107.36 - 12 s
      {"wreview.wav"},
  };
  // The groups exist for reading only; the comparison is of one flat list.
  std::vector<std::string> want;
  for (const auto& group : groups)
    want.insert(want.end(), group.begin(), group.end());
  EXPECT_EQ(s.StartedAfterGreeting(), want);
  EXPECT_EQ(s.Game().StartTime, startTime + 12.0f);
}

TEST(StatusReport, AKeyPressedWhileItSpeaksIsTakenAfterIt) {
  GameScenario s;
  Begin(s, {Corner, 2, 2}, {vk::Function(1)});
  // The key is pressed in the middle of the report, not at a key wait, so it has to be held until
  // the report is over.
  s.WhenStarted("wflagsplaced.wav", [&] { s.platform.PressKey(vk::Up); });
  s.Run();
  const std::vector<std::string> heard = s.StartedAfterGreeting();
  // The last entry of an empty list may not be read, so a silent game ends the test here.
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), "2nm.wav");  // Up: (1, 2), after the whole report
  EXPECT_EQ(heard[heard.size() - 2], "wseconds.wav");
  EXPECT_EQ(s.Game().CursorRow, 1);
}

TEST(FirstUnknown, SGoesToTheFirstUnknownCellRowByRowPassingMarksAndSaysWhereItIs) {
  GameScenario s;
  // Row 1 has only a number, marks and cleared cells. In row 2 the first four cells are cleared or
  // marked as well, so the search stops at (2, 5) and speaks the column before the row.
  Begin(s, {Field({"1f?00000", "0?0F"}), 1, 1}, {vk::Letter('S')});
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(), ElementsAre("unknown.wav", "5nm.wav", "2nm.wav"));
  EXPECT_EQ(s.Game().CursorRow, 2);
  EXPECT_EQ(s.Game().CursorCol, 5);
  EXPECT_EQ(s.Game().AnnounceRow, 2);
  EXPECT_EQ(s.Game().AnnounceCol, 5);
}

// The search walks the announced cell along and runs off the end at (9, 9), one row and one column
// past the field. Only a find moves the cursor, so it stays at (4, 4).
TEST(FirstUnknown, WithNoneLeftSIsSilentAndLeavesF2TheEdgeCellBeyondTheLastCorner) {
  GameScenario s;
  std::vector<std::string> revealed(8, "00000000");
  revealed[7] = "0000000?";  // not found by S, and no win either
  Begin(s, {revealed, 4, 4}, {vk::Letter('S'), vk::Function(2)});
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(), ElementsAre("wedge.wav"));  // F2, now in words
  EXPECT_EQ(s.Game().AnnounceRow, 9);
  EXPECT_EQ(s.Game().AnnounceCol, 9);
  EXPECT_EQ(s.Game().CursorRow, 4);
  EXPECT_FALSE(s.Game().GameOver);
}

TEST(Bookmark, CommaGoesBackToTheCellOfMUntilTheMenuIsEntered) {
  GameScenario s;
  Begin(s, {Corner, 2, 2},
        {vk::Comma, vk::Letter('M'), vk::Down, vk::Right, vk::Comma,  //
         vk::Letter('Q'), vk::Enter, vk::Enter, vk::Comma});
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(),
              ElementsAre("error.wav",           // no bookmark yet; M is silent
                          "7nm.wav", "8nm.wav",  // Down, Right
                          "empty.wav",           // back at (2, 2)
                          "wareyousure.wav", "wyes.wav", "menu1.wav",  // quit
                          "wbegin.wav", "unknown.wav",                 // a new game
                          "error.wav"));                               // the bookmark has gone
  // Row 0 stands for no bookmark; it is in the ring, where the cursor never is.
  EXPECT_EQ(s.Game().MarkRow, 0);
}

TEST(Bookmark, CommaLeavesTheBookmarkedCellAnnounced) {
  GameScenario s;
  // Before the Comma the cursor is at (3, 2) and the announced cell at (3, 3). Both must come back
  // to (2, 2), not just the cursor.
  Begin(s, {Corner, 2, 2}, {vk::Letter('M'), vk::Down, vk::Digit0 + 6, vk::Comma});
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(), ElementsAre("7nm.wav", "8nm.wav", "empty.wav"));
  EXPECT_EQ(s.Game().CursorRow, 2);
  EXPECT_EQ(s.Game().CursorCol, 2);
  EXPECT_EQ(s.Game().AnnounceRow, 2);
  EXPECT_EQ(s.Game().AnnounceCol, 2);
}

// Each distinct sound is spoken once. In the word style the two forms of an unknown cell are the
// same file, and a number has one file for both styles, so those rows have one entry fewer. The
// column comes before the row: 5, then 3.
TEST(CursorReport, ASaysTheCellInWordsThenInTheStyleThenTheColumnAndTheRow) {
  const struct {
    char cell;
    bool wordMode;
    std::vector<std::string> heard;
  } cases[] = {
      {'2', false, {"2nm.wav", "5nm.wav", "3nm.wav"}},  // a number only once
      {'2', true, {"2nm.wav", "5nm.wav", "3nm.wav"}},
      {'.', false, {"wunknown.wav", "unknown.wav", "5nm.wav", "3nm.wav"}},
      {'.', true, {"wunknown.wav", "5nm.wav", "3nm.wav"}},
      {'f', false, {"wflagged.wav", "flagged.wav", "5nm.wav", "3nm.wav"}},
      {'0', false, {"wcleared.wav", "empty.wav", "5nm.wav", "3nm.wav"}},
  };
  for (const auto& c : cases) {
    GameScenario s;
    Begin(s, {Field({"", "", std::string("....") + c.cell}), 3, 5, c.wordMode}, {vk::Letter('A')});
    // The announced row starts away from the cursor, so the check for row 3 can only pass if A
    // sets it.
    s.AtGameStart([](GameState& g) { g.AnnounceRow = 7; });
    s.Run();
    EXPECT_EQ(s.StartedAfterGreeting(), c.heard) << c.cell << " word style " << c.wordMode;
    EXPECT_EQ(s.Game().WordMode, c.wordMode) << c.cell;
    EXPECT_EQ(s.Game().AnnounceRow, 3) << c.cell;
    EXPECT_EQ(s.Game().AnnounceCol, 5) << c.cell;
  }
}

// The groups come in the order flagged, possible, unknown, and one with a count of zero is left
// out with its number. In the corner cell (1, 1) only three of the eight neighbours are on the
// field, hence 3.
TEST(NeighbourCounts, XCountsFlaggedPossibleAndUnknownNeighboursOnTheField) {
  const struct {
    std::vector<std::string> corner;
    std::int16_t row, col;
    bool wordMode;
    std::vector<std::string> heard;
  } cases[] = {
      {{"f..", "000", "000"}, 2, 2, false, {"flagged.wav", "1nm.wav", "unknown.wav", "2nm.wav"}},
      {{"f?.", "0F0", "?00"},  // the cursor's own flag is not counted
       2,
       2,
       true,
       {"wflagged.wav", "1nm.wav", "wpossible.wav", "2nm.wav", "wunknown.wav", "1nm.wav"}},
      {{"000", "010", "000"}, 2, 2, false, {}},          // nothing to count: silence
      {{"0"}, 1, 1, false, {"unknown.wav", "3nm.wav"}},  // the edge ring is not counted
      {{}, 5, 5, false, {"unknown.wav", "8nm.wav"}},     //
      {{"???", "???", "???"}, 2, 2, false, {"possibility.wav", "8nm.wav"}},
  };
  for (const auto& c : cases) {
    GameScenario s;
    Begin(s, {Field(c.corner), c.row, c.col, c.wordMode}, {vk::Letter('X')});
    s.Run();
    EXPECT_EQ(s.StartedAfterGreeting(), c.heard) << c.row << "," << c.col;
    EXPECT_EQ(s.Game().AnnounceRow, c.row);
  }
}

// The Space at the end falls on a revealed cell and gives the error sound, which proves that the
// silent keys were taken and the game still listens.
TEST(OtherKeys, KeysWithoutACommandDoNothing) {
  GameScenario s;
  Begin(s, {Corner, 2, 2},
        {vk::Letter('P'), vk::Letter('Z'), vk::Digit0, vk::Numpad0, vk::Insert, vk::Space});
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(), ElementsAre("error.wav"));  // only the Space at the end
  EXPECT_EQ(s.Game().AnnounceRow, 2);
}

// The announced cell is set apart from the cursor, so a command that copied the cursor into it
// would show.
TEST(AnnouncePair, CommandsThatLookAtNoCellLeaveItWhereItWas) {
  GameScenario s;
  // The first Comma comes before any M, because with a bookmark it would jump and announce a cell.
  // The Escapes leave the legend and answer the question after Q, so the game goes on.
  Begin(s, {Corner, 2, 2},
        {vk::Comma, vk::Letter('M'), vk::Function(1), vk::Letter('X'), vk::Function(4),
         vk::Function(4), vk::Function(3), vk::Escape, vk::Function(12), vk::Letter('Q'),
         vk::Escape, vk::Function(11), vk::Function(5)});
  s.AtGameStart([](GameState& g) {
    g.AnnounceRow = 4;
    g.AnnounceCol = 6;
  });
  s.Run();
  EXPECT_EQ(s.Game().AnnounceRow, 4);
  EXPECT_EQ(s.Game().AnnounceCol, 6);
  EXPECT_EQ(s.Game().CursorRow, 2);
  EXPECT_EQ(s.Game().CursorCol, 2);
  EXPECT_EQ(s.Game().MarkRow, 2);
  EXPECT_FALSE(s.Game().GameOver);
}

TEST(Review, EveryCommandKeyPlaysTheErrorSoundAndEscapeOrEnterLeaves) {
  std::vector<std::int16_t> commands = {
      vk::Space,        vk::Function(2),  vk::Function(3), vk::Function(4), vk::Function(1),
      vk::Function(12), vk::Function(11), vk::Letter('Q'), vk::Letter('S'), vk::Letter('M'),
      vk::Comma,        vk::Letter('C'),  vk::Letter('T'), vk::Letter('B'), vk::Letter('A'),
      vk::Letter('X'),  vk::Function(5)};
  // With the digits of both key blocks there are 17 + 18 = 35 commands.
  for (int d = 1; d <= 9; ++d) {
    commands.push_back(static_cast<std::int16_t>(vk::Digit0 + d));
    commands.push_back(static_cast<std::int16_t>(vk::Numpad0 + d));
  }
  for (bool won : {true, false}) {
    // Both ways of leaving are tried after a win and after a loss, as the key must work whichever
    // way the game ended.
    for (std::int16_t leave : {vk::Escape, vk::Enter}) {
      GameScenario s;
      // The game ends on the first key: Space flags the last mine, or Enter steps on it.
      Begin(s, {{"00001*", "000011"}, 1, 6}, {won ? vk::Space : vk::Enter});
      // The Enter has to count as a later reveal, so that it hits the mine laid at (1, 6).
      s.AtGameStart([](GameState& g) { g.FirstReveal = false; });
      // Half a second apart, so that the error sounds never fill the sound slots.
      s.WhenStarted("wreview.wav", [&, leave] {
        // The first command comes 1.5 s after the review message starts, the 35th at 18.5 s and
        // the leaving key at 19 s.
        double at = s.Now() + 1;
        for (std::int16_t key : commands)
          s.KeyAt(at += 0.5, key);
        s.KeyAt(at + 0.5, leave);
      });
      s.Run();
      const std::vector<std::string> heard = s.StartedAfterGreeting();
      const auto review = std::find(heard.begin(), heard.end(), "wreview.wav");
      // The range below starts one past this position, so it must have been found.
      ASSERT_NE(review, heard.end());
      std::vector<std::string> want(commands.size(), "error.wav");
      want.push_back("menu1.wav");
      // One error sound for each command and then the menu: another sound, or a missing one, means
      // that a key did something else.
      EXPECT_EQ(std::vector<std::string>(review + 1, heard.end()), want)
          << (won ? "won" : "lost") << ", leaving with " << leave;
      // An error sound alone does not prove that a command was refused, so its effects are looked
      // for one by one.
      EXPECT_NE(s.Game().MusicSlot, 0) << "F4 stopped the music";
      EXPECT_FALSE(s.Game().WordMode) << "F2 switched the style";
      EXPECT_FALSE(std::filesystem::exists(s.folder.Path() / "savegame.dat")) << "F12 saved";
      BoardModel ended;
      // The expected board differs in one cell only: the mine ends as a flag after a win and as a
      // bomb after a loss.
      GameScenario::LayBoard(ended, {won ? "00001F" : "00001B", "000011"});
      EXPECT_EQ(s.Model().Board, ended.Board) << "a key changed the board";
    }
  }
}

}  // namespace
}  // namespace tripfield
