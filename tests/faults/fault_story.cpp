#include "tests/faults/fault_story.h"

#include "game/saved_game.h"
#include "platform/file_replace.h"
#include "platform/key_codes.h"
#include "tests/soak/invariants.h"

namespace tripfield::testing {

namespace {

constexpr std::int16_t Story[] = {
    vk::Enter,                                                            // the small board
    vk::Right,        vk::Down,         vk::Enter,                        // a reveal
    vk::Right,        vk::Space,                                          // a flag
    vk::Function(12), vk::Function(11),                                   // save, load
    vk::Function(3),  vk::Down,         vk::Escape,                       // the legend
    vk::Function(1),                                                      // flags, mines, time
    vk::Letter('Q'),  vk::Letter('Y'),                                    // quit to the menu
    vk::Down,         vk::Down,         vk::Down,   vk::Down, vk::Enter,  // the exit
};

}  // namespace

bool ExpectedBox(const std::string& text) {
  return text == "Unable to initialize DirectSound - sound card may not be present" ||
         text.rfind("Error opening file ", 0) == 0;
}

StoryOutcome TellStory(const std::function<void(GameScenario&)>& prepare) {
  StoryOutcome outcome;
  GameScenario s;
  prepare(s);
  for (std::int16_t key : Story)
    s.KeyAtNextWait(key);
  s.platform.SetIdleLimit(60);
  bool sawGame = false;
  s.platform.OnPump([&](int) {
    if (!outcome.broken.empty()) return;
    try {
      CheckBoard(s.Game());
      CheckSlots(s.program.form1, s.device);
    } catch (const InvariantBroken& broken) {
      outcome.broken = broken.what();
    }
    sawGame = sawGame || s.Model().size.Rows == 8;
  });
  outcome.exitCode = s.Run();
  outcome.unloaded = s.platform.Unloaded();
  // The quit answered "yes" put the menu back at its first item before the exit was chosen.
  outcome.gamePlayed = sawGame && s.Game().MenuItem == 5;
  const auto text = ReadWholeFile(s.folder.Path() / SavedGameFileName, SavedGameMaxBytes);
  outcome.saveWritten = text && ParseSavedGame(*text).ok();
  outcome.buffersLeft = s.device.LiveBuffers();
  for (const auto& box : s.Boxes())
    outcome.boxes.push_back(box.text);
  return outcome;
}

}  // namespace tripfield::testing
