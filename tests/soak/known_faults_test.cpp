// Faults that the soak found, kept as the inputs that showed them.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/saved_game.h"
#include "platform/key_codes.h"
#include "tests/soak/invariants.h"
#include "tests/support/fresh_saved_game.h"
#include "tests/support/game_scenario.h"

namespace tripfield::testing {
namespace {

// A game loaded before the running game's first reveal keeps that reveal's protection, so the
// first Enter moves the mine under the loaded cursor to any free cell, beside or under the cells
// the loaded game had already revealed; their counts then lie.
TEST(SoakFound, AGameLoadedBeforeTheFirstRevealKeepsItsCountsTrue) {
  // 8 x 8: (1, 1) is revealed as 1, for the mine at (1, 2) under the cursor; one more mine.
  SavedGame saved = FreshSavedGame(8, 8);
  saved.CursorCol = saved.AnnounceCol = 2;
  saved.FlagsLeft = 2;
  saved.StartTime = 36000;
  saved.Board[1][1] = 1;
  saved.MineMap[1][2] = 1;
  saved.MineMap[8][8] = 1;

  GameScenario s;
  s.AllSounds(0.01);
  {
    std::FILE* file = std::fopen((s.folder.Path() / SavedGameFileName).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string text = FormatSavedGame(saved);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  // A new small game, the saved one loaded at once, then Enter on the loaded cursor.
  s.KeysAtNextWaits({vk::Enter, vk::Function(11), vk::Enter});
  s.platform.SetIdleLimit(5);
  s.Run();
  ASSERT_EQ(s.Model().size.Rows, 8);
  try {
    CheckBoard(s.Game());
  } catch (const InvariantBroken& broken) {
    ADD_FAILURE() << broken.what();
  }
}

// The bookmark survives a load; after loading a smaller game, comma puts the cursor on it,
// outside the new field.
TEST(SoakFound, TheBookmarkNeverTakesTheCursorOutsideALoadedSmallerField) {
  GameScenario s;
  s.AllSounds(0.01);
  // A large game, the bookmark at its far corner, then a small game saved and loaded into it.
  s.KeysAtNextWaits({vk::Enter, vk::Function(12), vk::Letter('Q'), vk::Letter('Y'), vk::Down,
                     vk::Down, vk::Enter, vk::End, vk::PageDown, vk::Letter('M'), vk::Function(11),
                     vk::Comma});
  s.platform.SetIdleLimit(5);
  s.Run();
  ASSERT_EQ(s.Model().size.Cols, 8) << "the small game was not loaded";
  try {
    CheckBoard(s.Game());
  } catch (const InvariantBroken& broken) {
    ADD_FAILURE() << broken.what();
  }
}

}  // namespace
}  // namespace tripfield::testing
