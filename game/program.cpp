#include "game/program.h"

#include "game/failure.h"
#include "game/game_folders.h"

namespace tripfield {

namespace {

// Thrown by the unload event: the program ends at once, from inside whatever pump it was in.
struct ProgramEnd {};

}  // namespace

int Program::Main() {
  try {
    StartUp();
    Game::Stage stage = Game::Stage::Intro;
    while (stage != Game::Stage::Exit)
      stage = game.Run(stage);
    // The exit unloads the window, which ends the program from inside the unload event; a
    // platform that never sends it still ends here.
    game.Exit();
    return 0;
  } catch (const ProgramEnd&) {
    return 0;
  }
}

void Program::StartUp() {
  Attempt(globals, [&] { globals.AppPath = SoundFolder(platform_.ExecutableFolder()); });
  form1.state.Default3DDistance = 1;
  Attempt(globals, [&] { platform_.Randomize(platform_.Timer()); });
  Attempt(globals, [&] { platform_.ShowWindow(Caption, ClientWidth, ClientHeight, *this); });
}

void Program::OnLoad() {
  // Key preview is the platform's: every key-down of the window reaches OnKeyDown.
  form1.DSInit();
}

void Program::OnKeyDown(std::int16_t keyCode, std::int16_t shift) {
  globals.LastShift = shift;
  globals.LastKeyCode = keyCode;
}

void Program::OnUnload() {
  form1.ShutdownForm1();
  throw ProgramEnd{};
}

}  // namespace tripfield
