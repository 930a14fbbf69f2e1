#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "tests/support/game_scenario.h"

namespace tripfield {
namespace {

using testing::GameScenario;
using testing::Heard;
using Rows = std::vector<std::string>;

struct Move {
  std::int16_t key;
  std::int16_t shift;
  std::vector<std::string> heard;  // what the move let the player hear
};

// Chooses a board from the menu, lays `board` over it and makes the moves; numbers in the
// board serve as landmarks, since a number is heard as itself.
void PlayMoves(GameScenario& s, std::vector<std::int16_t> menuKeys, const Rows& board,
               const std::vector<Move>& moves) {
  s.AllSounds(0.2).AtGameStart([board](GameState& g) { GameScenario::LayBoard(g.model, board); });
  for (std::int16_t key : menuKeys)
    s.KeyAtNextWait(key);
  for (const Move& move : moves)
    s.KeyAtNextWait(move.key, move.shift);
  s.Run();

  std::vector<std::string> expected;
  for (const Move& move : moves)
    expected.insert(expected.end(), move.heard.begin(), move.heard.end());
  EXPECT_EQ(s.StartedAfterGreeting(), expected);
}

TEST(Movement, ABumpAtTheEdgePlaysTheEdgeSoundOverTheSameCell) {
  GameScenario s;
  PlayMoves(s, {vk::Enter},
            {"1......2", "........", "........", "........", "........", "........", "........",
             "3......4"},
            {
                {vk::Up, 0, {"edge.wav", "1nm.wav"}},
                {vk::Letter('I'), 0, {"edge.wav", "1nm.wav"}},
                {vk::Left, 0, {"edge.wav", "1nm.wav"}},
                {vk::Letter('J'), 0, {"edge.wav", "1nm.wav"}},
                {vk::End, 0, {"2nm.wav"}},
                {vk::Right, 0, {"edge.wav", "2nm.wav"}},
                {vk::Letter('L'), 0, {"edge.wav", "2nm.wav"}},
                {vk::PageDown, 0, {"4nm.wav"}},
                {vk::Down, 0, {"edge.wav", "4nm.wav"}},
                {vk::Letter('K'), 0, {"edge.wav", "4nm.wav"}},
                {vk::Home, 0, {"3nm.wav"}},
                {vk::PageDown, 0, {"3nm.wav"}},
                {vk::Up, 0, {"unknown.wav"}},
            });
  EXPECT_EQ(s.Game().CursorRow, 7);
  EXPECT_EQ(s.Game().CursorCol, 1);
  // The bump is not waited for: the cell is heard over it.
  const auto& heard = s.Transcript();
  for (std::size_t i = 0; i + 1 < heard.size(); ++i) {
    if (heard[i].file != "edge.wav") continue;
    EXPECT_EQ(heard[i + 1].time, heard[i].time);
  }
}

TEST(Movement, CtrlJumpsToTheEdgeWithoutABumpAndCtrlWithAnotherShiftSteps) {
  Rows board(11, std::string(39, '.'));
  board[0][0] = '6';
  board[0][1] = '7';
  board[0][38] = '3';
  board[10][38] = '4';
  board[10][0] = '5';
  board[1][1] = '8';
  GameScenario s;
  PlayMoves(s, {vk::Down, vk::Down, vk::Enter}, board,
            {
                {vk::Right, CtrlBit, {"3nm.wav"}},
                {vk::Right, CtrlBit, {"3nm.wav"}},  // already on that edge: still no bump
                {vk::Letter('L'), CtrlBit, {"3nm.wav"}},
                {vk::Down, CtrlBit, {"4nm.wav"}},
                {vk::Letter('K'), CtrlBit, {"4nm.wav"}},
                {vk::Left, CtrlBit, {"5nm.wav"}},
                {vk::Letter('J'), CtrlBit, {"5nm.wav"}},
                {vk::Up, CtrlBit, {"6nm.wav"}},
                {vk::Letter('I'), CtrlBit, {"6nm.wav"}},
                {vk::Right, CtrlBit | ShiftBit, {"7nm.wav"}},
                {vk::Down, CtrlBit | AltBit, {"8nm.wav"}},
                {vk::Left, ShiftBit, {"unknown.wav"}},
            });
  EXPECT_EQ(s.Game().CursorRow, 2);
  EXPECT_EQ(s.Game().CursorCol, 1);
}

TEST(Movement, HomeEndAndThePagesKeepTheOtherCoordinateOfTheAnnouncedCell) {
  // The neighbour keys 8 and 6 announce the cell above and the cell to the right of the cursor.
  GameScenario s;
  PlayMoves(s, {vk::Enter},
            {".5.....6", "2.1.....", ".3......", "........", "........", "........", "........",
             ".4......"},
            {
                {vk::Down, 0, {"2nm.wav"}},
                {vk::Down, 0, {"unknown.wav"}},
                {vk::Right, 0, {"3nm.wav"}},
                {vk::Right, 0, {"unknown.wav"}},   // the cursor at row 3, column 3
                {vk::Digit0 + 8, 0, {"1nm.wav"}},  // row 2, column 3
                {vk::Home, 0, {"2nm.wav"}},        // row 2, column 1
                {vk::Digit0 + 6, 0, {"3nm.wav"}},  // row 3, column 2
                {vk::PageDown, 0, {"4nm.wav"}},    // row 8, column 2
                {vk::PageUp, 0, {"5nm.wav"}},      // row 1, column 2
                {vk::End, 0, {"6nm.wav"}},         // row 1, column 8
            });
  EXPECT_EQ(s.Game().CursorRow, 1);
  EXPECT_EQ(s.Game().CursorCol, 8);
  EXPECT_EQ(s.Game().AnnounceRow, 1);
  EXPECT_EQ(s.Game().AnnounceCol, 8);
}

TEST(Movement, APageKeyWhoseAnnouncedCellLiesBeyondTheBoardMovesSilently) {
  // The row scan at the last column leaves the announced column at 41, outside the board.
  GameScenario s;
  PlayMoves(s, {vk::Down, vk::Down, vk::Enter}, Rows(11, std::string(39, '.')),
            {
                {vk::Right, CtrlBit, {"unknown.wav"}},
                {vk::Letter('C'), 0, {"unknown.wav", "unknown.wav", "edge.wav"}},
                {vk::PageDown, 0, {}},
                {vk::Up, 0, {"unknown.wav"}},
            });
  EXPECT_EQ(s.Game().CursorRow, 10);
  EXPECT_EQ(s.Game().CursorCol, 39);
  EXPECT_TRUE(s.program.globals.ErrorFlag);
}

}  // namespace
}  // namespace tripfield
