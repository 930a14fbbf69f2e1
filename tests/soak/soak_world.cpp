/*
 * Plays the whole program with random keys and checks it from inside its own callbacks. The
 * constructor hooks the platform's pump and the device's sound events, and Run then hands control
 * to the program until its window closes. OnSound turns the names of started sounds into a stage,
 * heard_, and NextKey picks a key to suit that stage; OnPump checks the invariants first and then
 * presses at most one key. Random choices draw from the single generator random_, so adding,
 * removing or reordering a draw changes what a given seed plays.
 */
#include "tests/soak/soak_world.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "platform/key_codes.h"
#include "tests/soak/invariants.h"

namespace tripfield::testing {

namespace {

// A sound so short that a game's hundreds of sounds take little virtual time.
constexpr double SoundSeconds = 0.01;
// A key wait of the program sleeps a second at a time with nothing to do: a pump after so long
// is a key wait.
constexpr double KeyWaitSeconds = 0.999;

constexpr std::array<std::int16_t, 8> Steps = {vk::Up,          vk::Down,        vk::Left,
                                               vk::Right,       vk::Letter('I'), vk::Letter('K'),
                                               vk::Letter('J'), vk::Letter('L')};
constexpr std::array<std::int16_t, 4> Jumps = {vk::Home, vk::End, vk::PageUp, vk::PageDown};
// F11 and F12 are listed twice, so loading and saving each come up in 2 of 19 draws instead of 1.
constexpr std::array<std::int16_t, 19> Commands = {
    vk::Letter('C'),  vk::Letter('T'),  vk::Letter('B'),  vk::Letter('A'), vk::Letter('X'),
    vk::Letter('S'),  vk::Letter('M'),  vk::Comma,        vk::Function(1), vk::Function(2),
    vk::Function(4),  vk::Letter('Q'),  vk::Escape,       vk::Alt,         vk::Function(12),
    vk::Function(11), vk::Function(12), vk::Function(11), vk::Function(3)};

}  // namespace

void SoakFigures::Add(const SoakFigures& o) {
  worlds += o.worlds;
  for (int i = 0; i < 3; ++i)
    games[i] += o.games[i];
  wins += o.wins;
  losses += o.losses;
  keys += o.keys;
  checks += o.checks;
  sounds += o.sounds;
  saves += o.saves;
  loads += o.loads;
  closes += o.closes;
  caughtFailures += o.caughtFailures;
  // A peak is not a sum: runs that reached 3 and 5 buffers have a joint peak of 5.
  mostBuffers = std::max(mostBuffers, o.mostBuffers);
  virtualHours += o.virtualHours;
}

std::string SoakFigures::Text() const {
  char text[512];
  // The arguments must keep the order and types of the format's fields; snprintf cuts the text at
  // the array's size instead of writing past it.
  std::snprintf(
      text, sizeof text,
      "%d games (%d small, %d medium, %d large; %d won, %d lost) in %d runs of the "
      "program, %.1f virtual hours; %ld keys, %d saves, %d loads, %d window closes; "
      "%ld sounds started, at most %zu buffers at once; %d run-time failures caught by the "
      "game; invariants checked at %ld event pumps",
      Games(), games[0], games[1], games[2], wins, losses, worlds, virtualHours, keys, saves, loads,
      closes, sounds, mostBuffers, caughtFailures, checks);
  return text;
}

// Seed 11 moves the clock on by 87109 mod 86400 = 709 seconds. The callbacks set here capture
// this, so the world must stay at its address for as long as they can be called.
SoakWorld::SoakWorld(std::uint32_t seed, int keyBudget) : random_(seed), keysLeft_(keyBudget) {
  figures_.worlds = 1;
  s_.AllSounds(SoundSeconds);
  // The time of day at start-up seeds the mines, and some runs cross midnight.
  s_.clock.Advance(static_cast<double>((seed * 7919u) % 86400u));
  // The driver's keys never count as scheduled, so the platform's idle close is left to the
  // driver: it closes the window when its keys run out.
  s_.platform.SetIdleLimit(1e12);
  // About one run in ten gets a planned close. In the others closeAtPump_ stays -1, which pumps_
  // never equals because it counts up from 1.
  if (Chance(0.1)) closeAtPump_ = std::uniform_int_distribution<long>(1, 40000)(random_);
  s_.platform.OnPump([this](int) { OnPump(); });
  s_.device.SetObserver([this](SimulatedDevice::Event event, BufferRef buffer,
                               const SimulatedDevice::BufferView& view) {
    // Only starts matter, and the folder is stripped so that OnSound can compare bare file names.
    if (event == SimulatedDevice::Event::Started) {
      OnSound(std::filesystem::path(view.path).filename().string(), buffer);
    }
  });
}

void SoakWorld::Run() {
  // Read after the constructor has moved the clock, so that offset is not counted as played time.
  // If an invariant breaks during the run, virtualHours stays 0 in the report.
  const double start = s_.Now();
  s_.Run();
  figures_.virtualHours = (s_.Now() - start) / 3600.0;
  // Stricter than the check at each pump: once the program has ended, no buffer may be alive and
  // no slot, whatever its index, may keep a buffer or a name.
  if (s_.device.LiveBuffers() != 0) {
    throw InvariantBroken(std::to_string(s_.device.LiveBuffers()) +
                          " buffers left after the program ended");
  }
  for (std::size_t i = 0; i < s_.program.form1.state.SlotBuffer.size(); ++i) {
    if (s_.program.form1.state.SlotBuffer[i] || !s_.program.form1.state.SlotFile[i].empty()) {
      throw InvariantBroken("slot " + std::to_string(i) + " still held after the program ended");
    }
  }
}

void SoakWorld::Note(std::string what) {
  // Keeps the latest 40 lines by dropping the oldest, so a long run's report stays short.
  if (recent_.size() == 40) recent_.pop_front();
  recent_.push_back(std::move(what));
}

std::string SoakWorld::Recent() const {
  std::string text;
  for (const std::string& line : recent_)
    text += "    " + line + "\n";
  return text;
}

void SoakWorld::OnPump() {
  ++pumps_;
  ++figures_.checks;
  // The checks come before any new key, so a fault is reported while the key that led to it is
  // still the last one noted.
  CheckBoard(s_.Game());
  figures_.mostBuffers = std::max(figures_.mostBuffers, CheckSlots(s_.program.form1, s_.device));
  // Zero is allowed here, although CheckSlots lets no buffer sit in slot 0: it stands for no
  // sound.
  for (std::int16_t slot : {s_.Game().MusicSlot, s_.Game().SpeechSlot}) {
    if (slot < 0 || slot > 30) throw InvariantBroken("the game keeps slot " + std::to_string(slot));
  }
  if (!s_.Boxes().empty()) throw InvariantBroken("a message box: " + s_.Boxes().front().text);
  // The game's own failure convention: a statement that fails is skipped silently. Counted, then
  // cleared so that the next one counts too (PlaySound sets the flag itself before it reads it).
  if (s_.program.globals.ErrorFlag) {
    ++figures_.caughtFailures;
    s_.program.globals.ErrorFlag = false;
  }

  const double now = s_.clock.Now();
  // The threshold sits just under one second so that rounding in the clock's sums cannot hide a
  // full one-second sleep.
  const bool keyWait = now - lastPump_ >= KeyWaitSeconds;
  lastPump_ = now;
  // The planned close strikes at any moment, even in the middle of a sound. Running out of keys
  // waits for a key wait, so the last key's sounds can play first.
  if (pumps_ == closeAtPump_ || (keysLeft_ <= 0 && keyWait)) {
    s_.platform.CloseWindowAt(now);
    // Only planned closes are counted; the close that ends an ordinary run is not.
    if (pumps_ == closeAtPump_) ++figures_.closes;
    Note("the window closes");
    return;
  }
  // Keys come at the key waits, and now and then while the program speaks.
  if (keysLeft_ <= 0 || !(keyWait || Chance(0.02))) return;
  // Stays 0 unless NextKey goes through PlayKey, the one place that adds Ctrl or Shift.
  std::int16_t shift = 0;
  const std::int16_t key = NextKey(shift);
  --keysLeft_;
  ++figures_.keys;
  if (heard_ == Heard::Play && !s_.Game().GameOver) {
    figures_.saves += key == vk::Function(12);
    figures_.loads += key == vk::Function(11);
  }
  s_.platform.PressKey(key, shift);
  const GameState& game = s_.Game();
  Note("key " + std::to_string(key) + (shift != 0 ? " shift " + std::to_string(shift) : "") +
       (keyWait ? " at a key wait" : " during a sound") + "; cursor " +
       std::to_string(game.CursorRow) + "," + std::to_string(game.CursorCol) +
       (game.FirstReveal ? ", first reveal to come" : ""));
}

void SoakWorld::OnSound(const std::string& file, BufferRef buffer) {
  ++figures_.sounds;
  const auto& slots = s_.program.form1.state.SlotBuffer;
  // The observer reports a buffer, not a slot, so the slot number is recovered from the buffer's
  // position in the table.
  const auto held = std::find(slots.begin(), slots.end(), buffer);
  const auto slot = held - slots.begin();
  if (held == slots.end() || slot < 1 || slot > 30) {
    throw InvariantBroken(file + " started outside slots 1..30");
  }
  // heard_ must still hold the previous stage here. Were it set to Menu first, no visit would get
  // a new target; without the test, returning to the first item would redraw the target in
  // mid-visit.
  if (file == "menu1.wav" && heard_ != Heard::Menu) {
    // A new visit of the menu: which item to take. Mostly a board, sometimes the legend,
    // rarely the exit.
    const int roll = Pick(100);
    // Rolls 0 to 30, 31 to 61 and 62 to 92 pick the boards at 31 percent each, 93 to 98 the legend
    // at 6, and 99 the exit at 1.
    menuTarget_ = roll < 31 ? 1 : roll < 62 ? 2 : roll < 93 ? 3 : roll < 99 ? 4 : 5;
  }
  if (file.rfind("menu", 0) == 0) heard_ = Heard::Menu;
  if (file == "wbegin.wav") {
    const auto& size = s_.Model().size;
    // The row count singles out the small board; the other two both have 11 rows and are told
    // apart by their columns.
    ++figures_.games[size.Rows == 8 ? 0 : size.Cols == 15 ? 1 : 2];
    knowingPlayer_ = Chance(0.35);
    heard_ = Heard::Play;
  }
  if (file == "wareyousure.wav") heard_ = Heard::Quit;
  if (file == "wsounds.wav") {
    // The stage is remembered so that NextKey can return to it when it leaves the legend.
    beforeLegend_ = heard_;
    heard_ = Heard::Legend;
  }
  if (file == "wbegin.wav" || file == "explosion.wav" || file == "wcongratz.wav" ||
      file.rfind("menu", 0) == 0) {
    Note("sound " + file);
  }
  if (file == "explosion.wav") ++figures_.losses;
  if (file == "wcongratz.wav") ++figures_.wins;
}

// Some stages end without a sound that OnSound could recognise, so the cases for Quit and Legend
// move heard_ on themselves when they choose a key that leaves.
std::int16_t SoakWorld::NextKey(std::int16_t& shift) {
  if (Chance(0.03)) return AnyKey();
  switch (heard_) {
    case Heard::Intro:
      return AnyKey();
    case Heard::Menu:
      return MenuKey();
    case Heard::Quit: {
      constexpr std::array<std::int16_t, 9> answers = {vk::Letter('Y'), vk::Letter('N'), vk::Enter,
                                                       vk::Escape,      vk::Up,          vk::Down,
                                                       vk::Letter('J'), vk::Letter('L'), vk::Space};
      const std::int16_t key = answers[std::size_t(Pick(int(answers.size())))];
      // These four keys answer the question, and Play is assumed whichever is chosen; if the game
      // really ends, the next menu sound corrects the stage.
      if (key == vk::Letter('Y') || key == vk::Letter('N') || key == vk::Enter ||
          key == vk::Escape) {
        heard_ = Heard::Play;
      }
      return key;
    }
    case Heard::Legend: {
      if (Chance(0.3)) {
        heard_ = beforeLegend_;
        return Chance(0.5) ? vk::Enter : vk::Escape;
      }
      return Chance(0.8) ? Steps[std::size_t(Pick(int(Steps.size())))] : AnyKey();
    }
    case Heard::Play:
      break;
  }
  if (s_.Game().GameOver && Chance(0.5)) return Chance(0.5) ? vk::Escape : vk::Enter;
  // The remaining 15 percent falls through to PlayKey, so even a knowing player makes stray moves
  // and can lose.
  if (knowingPlayer_ && !s_.Game().GameOver && Chance(0.85)) return KnowingPlayerKey();
  return PlayKey(shift);
}

// Steers one press at a time from the item the game reports: at item 1 with target 3 it answers
// Down or K, and at item 3 Enter. A stray key does no lasting harm, as the next call compares
// afresh.
std::int16_t SoakWorld::MenuKey() {
  if (Chance(0.05)) return AnyKey();
  const std::int16_t item = s_.Game().MenuItem;
  if (item < menuTarget_) return Chance(0.5) ? vk::Down : vk::Letter('K');
  if (item > menuTarget_) return Chance(0.5) ? vk::Up : vk::Letter('I');
  return vk::Enter;
}

std::int16_t SoakWorld::PlayKey(std::int16_t& shift) {
  const int roll = Pick(100);
  if (roll < 34) {
    // Of 20 values three add modifiers, so 85 percent of the steps are plain.
    const int mods = Pick(20);
    shift = mods == 0   ? CtrlBit
            : mods == 1 ? std::int16_t(CtrlBit | ShiftBit)
            : mods == 2 ? ShiftBit
                        : 0;
    return Steps[std::size_t(Pick(int(Steps.size())))];
  }
  if (roll < 38) return Jumps[std::size_t(Pick(int(Jumps.size())))];
  if (roll < 62) return vk::Enter;
  if (roll < 72) return vk::Space;
  if (roll < 78) {
    const std::int16_t base = Chance(0.5) ? vk::Digit0 : vk::Numpad0;
    // Pick(9) gives 0 to 8, so the digits are 1 to 9 and never 0.
    return static_cast<std::int16_t>(base + 1 + Pick(9));
  }
  if (roll < 97) return Commands[std::size_t(Pick(int(Commands.size())))];
  return AnyKey();
}

// Knows the mines: flags them and reveals the rest, cell after cell ("S" finds the next one).
std::int16_t SoakWorld::KnowingPlayerKey() {
  const GameState& game = s_.Game();
  const std::int16_t code = game.model.Cell(game.CursorRow, game.CursorCol);
  const bool mine = game.model.Mine(game.CursorRow, game.CursorCol);
  if (code == CellUnknown) return mine ? vk::Space : vk::Enter;
  // A mark that does not fit is changed with Space, call after call, until the cell is unknown
  // again or properly flagged. Revealed cells and correct flags need nothing, so the search moves
  // on.
  if ((code == CellFlagged && !mine) || code == CellPossible) return vk::Space;
  return vk::Letter('S');
}

std::int16_t SoakWorld::AnyKey() {
  // Any code a keyboard can send, the modifier keys themselves included.
  return static_cast<std::int16_t>(1 + Pick(254));
}

}  // namespace tripfield::testing
