#pragma once

#include <cassert>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/program.h"
#include "speech/sound_files.h"
#include "tests/support/simulated_world.h"

namespace tripfield::testing {

// The whole program in a simulated world: start it with Run() and read what was heard.
//
//   GameScenario s;
//   s.AllSounds(0.2).KeyAt(2.5, vk::Down).KeyAtNextWait(vk::Enter);
//   s.Run();
//   EXPECT_THAT(s.Started(), ElementsAre("song.wav", "title.wav", ...));
class GameScenario : public SimulatedWorld {
 public:
  GameScenario() { Listen(program.form1); }

  // Every recording the game can ask for, each lasting `seconds`.
  GameScenario& AllSounds(double seconds) {
    for (std::string_view file : PackSoundFiles)
      Sound(std::string(file), seconds);
    return *this;
  }

  // Runs Main until the program ends (the window closes when the keys run out).
  int Run() { return program.Main(); }

  GameState& Game() { return program.game.state; }
  BoardModel& Model() { return program.game.state.model; }

  Program program{platform, speakers};

  // Runs `action` once, at the first event pump after `file` has started. The reactions share
  // the platform's pump hook, which the first of them takes.
  GameScenario& WhenStarted(std::string file, std::function<void()> action) {
    reactions_.push_back(Reaction{std::move(file), std::move(action), false});
    if (reactions_.size() == 1) {
      platform.OnPump([this](int) {
        // By index and by copy: an action may add reactions.
        for (std::size_t i = 0; i < reactions_.size(); ++i) {
          if (reactions_[i].done || FirstStart(reactions_[i].file) == nullptr) continue;
          reactions_[i].done = true;
          std::function<void()> react = reactions_[i].action;
          react();
        }
      });
    }
    return *this;
  }

  // Sets up the first game while its greeting plays: what `setUp` leaves is what the game's
  // first key meets. The game then announces (AnnounceRow, AnnounceCol) as it always does.
  GameScenario& AtGameStart(std::function<void(GameState&)> setUp) {
    return WhenStarted(std::string(BeginSound),
                       [this, setUp = std::move(setUp)] { setUp(Game()); });
  }

  // The files started after the first game's greeting and the one announcement that follows
  // it: what the keys of the game played.
  std::vector<std::string> StartedAfterGreeting() const {
    std::vector<std::string> files;
    bool greeted = false;
    bool announced = false;
    for (const Heard& h : Transcript()) {
      if (h.kind != Heard::Kind::Started) continue;
      if (!greeted) {
        greeted = h.file == BeginSound;
      } else if (!announced) {
        announced = true;
      } else {
        files.push_back(h.file);
      }
    }
    return files;
  }

  // Lays a field drawn as text into a model, one string per row, with its size, a ring of edge
  // cells and the mines it shows; FlagsLeft is the mines less the flags.
  //   '.' unknown   '*' unknown on a mine   'f' flagged   'F' flagged on a mine
  //   '?' possible  '0'..'8' revealed  'B' a bomb shown after a loss (on a mine)
  static void LayBoard(BoardModel& model, const std::vector<std::string>& rows) {
    for (auto& row : model.Board)
      row.fill(CellEdge);
    for (auto& row : model.MineMap)
      row.fill(0);
    assert(!rows.empty() && "a field of one row at least");
    model.size.Rows = static_cast<std::int16_t>(rows.size());
    model.size.Cols = static_cast<std::int16_t>(rows.front().size());
    assert(model.size.Rows <= 11 && model.size.Cols <= 39 && "the largest field is 11 x 39");
    int mines = 0;
    int flags = 0;
    int r = 1;
    for (const std::string& row : rows) {
      assert(static_cast<int>(row.size()) == model.size.Cols && "every row as long as the first");
      for (int c = 1; c <= model.size.Cols; ++c) {
        const char cell = row[static_cast<std::size_t>(c - 1)];
        std::int16_t code = CellUnknown;
        if (cell == 'f' || cell == 'F') code = CellFlagged;
        if (cell == '?') code = CellPossible;
        if (cell == 'B') code = CellBomb;
        if (cell >= '0' && cell <= '8') code = static_cast<std::int16_t>(cell - '0');
        model.Cell(r, c) = code;
        const bool mine = cell == '*' || cell == 'F' || cell == 'B';
        model.SetMine(r, c, mine);
        mines += mine;
        flags += code == CellFlagged;
      }
      ++r;
    }
    model.size.Mines = static_cast<std::int16_t>(mines);
    model.size.FlagsLeft = static_cast<std::int16_t>(mines - flags);
  }

 private:
  struct Reaction {
    std::string file;
    std::function<void()> action;
    bool done;
  };
  std::vector<Reaction> reactions_;
};

}  // namespace tripfield::testing
