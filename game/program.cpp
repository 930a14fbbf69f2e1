#include "game/program.h"

#include "game/failure.h"
#include "platform/app_path.h"
#include "platform/key_codes.h"

namespace tripfield {

namespace {

// Thrown by the unload event: the program ends at once, from inside whatever pump it was in.
struct ProgramEnd {};

}  // namespace

int Program::Main() {
  try {
    StartUp();
    Stage stage = Stage::Intro;
    for (;;)
      stage = Run(stage);
  } catch (const ProgramEnd&) {
    return 0;
  }
}

void Program::StartUp() {
  Attempt(globals, [&] { globals.AppPath = NormalizeAppPath(platform_.ExecutableFolder()); });
  form1.state.Default3DDistance = 1;
  Attempt(globals, [&] { platform_.Randomize(platform_.Timer()); });
  Attempt(globals, [&] { platform_.ShowWindow(Caption, ClientWidth, ClientHeight, *this); });
}

Program::Stage Program::Run(Stage stage) {
  switch (stage) {
    case Stage::Intro:
      return Intro();
    case Stage::MainMenu:
      return MainMenu();
    case Stage::NewGame:
    case Stage::PlayLoop:
    case Stage::Review:
      return Stage::MainMenu;
    case Stage::Exit:
      return Exit();
  }
  return Stage::MainMenu;
}

Program::Stage Program::Intro() {
  return Stage::MainMenu;
}

Program::Stage Program::MainMenu() {
  // Discarding style: a key already recorded is thrown away; the wait sleeps in the window
  // system until an event comes.
  do {
    globals.LastKeyCode = 0;
    platform_.WaitForEvent(1.0);
    platform_.PumpEvents();
  } while (globals.LastKeyCode == 0);
  return globals.LastKeyCode == vk::Enter ? Stage::Exit : Stage::MainMenu;
}

Program::Stage Program::Exit() {
  platform_.UnloadWindow();
  // The unload event ends the program; a platform that never sends it still ends here.
  throw ProgramEnd{};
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
