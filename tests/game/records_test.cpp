// The records of each board, through the whole program: R in the menu and in a game, the file
// it makes, the games counted into it, "New best time!" after a win, and a file that cannot
// be read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/board.h"
#include "platform/key_codes.h"
#include "platform/local_date.h"
#include "tests/support/game_scenario.h"
#include "tests/support/text_file.h"
#include "tests/support/unprivileged_run.h"

namespace tripfield {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::GameScenario;
using ::testing::HasSubstr;
using testing::Heard;
using testing::ReadText;

constexpr std::int16_t R = vk::Letter('R');

enum class Ending { Win, Loss };

// A game of the story: the menu item it is chosen from, how its one Enter ends it, and the time
// the win sequence says.
struct PlayedGame {
  int item = 1;
  Ending ending = Ending::Win;
  double seconds = 0;
  bool hints = false;
  std::vector<std::int16_t> keysFirst{};  // before the Enter that ends it
};

// The menu board of `item` one Enter from its end: every other mine flagged, every other cell
// revealed, and the cursor's cell (1, 1) the last safe one (a win) or a mine (a loss).
std::vector<std::string> OneEnterFromTheEnd(int item, Ending ending) {
  const BoardChoice& board = MenuBoards[static_cast<std::size_t>(item - 1)];
  std::vector<std::string> rows(static_cast<std::size_t>(board.Rows),
                                std::string(static_cast<std::size_t>(board.Cols), '1'));
  const int flagged = ending == Ending::Win ? board.Mines : board.Mines - 1;
  for (int i = 0; i < flagged; ++i)
    rows[static_cast<std::size_t>(board.Rows - 1 - i / board.Cols)]
        [static_cast<std::size_t>(board.Cols - 1 - i % board.Cols)] = 'F';
  rows[0][0] = ending == Ending::Win ? '.' : '*';
  return rows;
}

// The program with a player's data folder, and games laid out as each greeting plays.
class Story {
 public:
  Story() {
    s.AllSounds(0.2);
    s.platform.SetUserDataFolder(player.string() + "/");
    s.platform.OnPump([this](int) { React(); });
  }

  // From the main menu: the game's item, its keys, the Enter that ends it, and the Enter that
  // leaves its review for the menu.
  Story& Play(const PlayedGame& game) {
    games_.push_back(game);
    for (int i = 1; i < game.item; ++i)
      s.KeyAtNextWait(vk::Down);
    s.KeyAtNextWait(vk::Enter);
    for (std::int16_t key : game.keysFirst)
      s.KeyAtNextWait(key);
    s.KeysAtNextWaits({vk::Enter, vk::Enter});
    return *this;
  }
  Story& Keys(std::initializer_list<std::int16_t> keys) {
    s.KeysAtNextWaits(keys);
    return *this;
  }
  Story& WithFile(const std::string& text) {
    fs::create_directories(player);
    std::ofstream(Records(), std::ios::binary) << text;
    return *this;
  }

  fs::path Records() const { return player / "records"; }
  std::string FileText() const { return ReadText(Records()); }
  // The file without its comment line.
  std::string Facts() const {
    const std::string text = FileText();
    return text.substr(text.find('\n') + 1);
  }

  // The `count` files started after the n-th start (from 1) of `file`, that one included.
  std::vector<std::string> From(const std::string& file, std::size_t count, int nth = 1) const {
    const std::vector<std::string> started = s.Started();
    auto at = started.begin();
    for (int i = 0; i < nth && at != started.end(); ++i) {
      if (i > 0) ++at;
      at = std::find(at, started.end(), file);
    }
    if (at == started.end()) return {"(" + file + " never started)"};
    return {at, at + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                         count, static_cast<std::size_t>(started.end() - at)))};
  }

  testing::TempFolder home;
  const fs::path player = home.Path() / "share" / "orlo-tripfield";
  GameScenario s;

 private:
  void React() {
    const std::vector<Heard>& heard = s.Transcript();
    for (; seen_ < heard.size(); ++seen_) {
      if (heard[seen_].kind != Heard::Kind::Started) continue;
      if (heard[seen_].file == BeginSound && laid_ < games_.size()) {
        const PlayedGame& game = games_[laid_++];
        GameState& g = s.Game();
        GameScenario::LayBoard(g.model, OneEnterFromTheEnd(game.item, game.ending));
        g.CursorRow = g.CursorCol = g.AnnounceRow = g.AnnounceCol = 1;
        g.FirstReveal = false;  // the mine under a losing cursor stays there
        g.PlayedWithHints = game.hints;
      } else if (heard[seen_].file == TimeToCompleteSound && laid_ > 0) {
        // Measured when the time is said, after this sound: its length is a fifth of a second.
        s.Game().StartTime = s.platform.Timer() - static_cast<float>(games_[laid_ - 1].seconds);
      }
    }
  }

  std::vector<PlayedGame> games_;
  std::size_t laid_ = 0;
  std::size_t seen_ = 0;
};

const std::vector<std::string> WinSequence125 = {
    "wcongratz.wav", "wtimetocomplete.wav", "2nm.wav",    "wminutes.wav",
    "5nm.wav",       "wseconds.wav",        "wreview.wav"};

std::vector<std::string> Then(std::vector<std::string> files,
                              std::initializer_list<std::string> more) {
  files.insert(files.end(), more);
  return files;
}

// What the story writes on stderr while it runs. Not gtest's CaptureStderr: that flushes every
// stream, and waits forever on one that the speech-dispatcher daemon's reader thread holds.
std::string StderrOf(Story& story) {
  const fs::path file = story.home.Path() / "stderr";
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (saved < 0 || out == nullptr || dup2(fileno(out), STDERR_FILENO) < 0) {
    ADD_FAILURE() << "stderr cannot be taken";
    return "";
  }
  EXPECT_EQ(story.s.Run(), 0);
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::fclose(out);
  return ReadText(file);
}

TEST(Records, WinsAndLossesOnTwoBoardsAreCountedKeptAndSpoken) {
  Story story;
  story
      .Keys({R})  // the first R: nothing yet, and the file is made
      .Play({.item = 1, .ending = Ending::Win, .seconds = 125})
      .Play({.item = 1, .ending = Ending::Loss})
      .Play({.item = 2, .ending = Ending::Win, .seconds = 200})
      .Play({.item = 2, .ending = Ending::Loss})
      .Play({.item = 2, .ending = Ending::Win, .seconds = 250})
      .Keys({R, vk::Down, R});
  story.s.Run();

  EXPECT_THAT(story.From("wsmallboard.wav", 3),
              ElementsAre("wsmallboard.wav", "wnogamesyet.wav", "menu1.wav"));
  // Each first win of a board is its best; the slower medium win is not.
  EXPECT_THAT(story.From("wcongratz.wav", 9),
              ElementsAreArray(Then(WinSequence125, {"wnewbesttime.wav", "menu1.wav"})));
  EXPECT_THAT(
      story.From("wcongratz.wav", 9, 2),
      ElementsAre("wcongratz.wav", "wtimetocomplete.wav", "3nm.wav", "wminutes.wav", "20nm.wav",
                  "wseconds.wav", "wreview.wav", "wnewbesttime.wav", "menu1.wav"));
  EXPECT_THAT(story.From("wcongratz.wav", 8, 3),
              ElementsAre("wcongratz.wav", "wtimetocomplete.wav", "4nm.wav", "wminutes.wav",
                          "10nm.wav", "wseconds.wav", "wreview.wav", "menu1.wav"))
      << "a slower win ends as always";
  EXPECT_THAT(
      story.From("wsmallboard.wav", 11, 2),
      ElementsAre("wsmallboard.wav", "1nm.wav", "wwon.wav", "1nm.wav", "wlost.wav", "wbesttime.wav",
                  "2nm.wav", "wminutes.wav", "5nm.wav", "wseconds.wav", "menu1.wav"));
  EXPECT_THAT(story.From("wmediumboard.wav", 11),
              ElementsAre("wmediumboard.wav", "2nm.wav", "wwon.wav", "1nm.wav", "wlost.wav",
                          "wbesttime.wav", "3nm.wav", "wminutes.wav", "20nm.wav", "wseconds.wav",
                          "menu2.wav"));

  const std::string today = LocalDate();
  EXPECT_EQ(story.Facts(),
            "small won 1\nsmall lost 1\nsmall helped-won 0\nsmall helped-lost 0\n"
            "small best 125 " +
                today +
                "\n"
                "medium won 2\nmedium lost 1\nmedium helped-won 0\nmedium helped-lost 0\n"
                "medium best 200 " +
                today + "\nmedium best 250 " + today +
                "\n"
                "large won 0\nlarge lost 0\nlarge helped-won 0\nlarge helped-lost 0\n");
  EXPECT_TRUE(story.FileText().starts_with("# "));
}

// Nothing of the records is heard by a player who never asked for them: the win sequence is
// the one it always was, and no file appears. A player with a file hears a better time hailed.
TEST(Records, NewBestTimeFollowsTheWinOnlyWhenTheFileExistedAndTheTimeIsBetter) {
  const std::string best = "small won 1\nsmall best ";
  const struct {
    const char* name;
    const char* file;  // null: none
    bool hailed;
    const char* times;  // the small board's best times in the file afterwards
  } cases[] = {
      {"no file", nullptr, false, nullptr},
      {"a slower best in the file", "300", true, "125 300"},
      {"a faster best in the file", "100", false, "100 125"},
      {"the same best in the file", "125", false, "125 125"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Story story;
    if (c.file) story.WithFile(best + c.file + " 2026-01-01\n");
    story.Play({.item = 1, .ending = Ending::Win, .seconds = 125});
    story.s.Run();
    const std::vector<std::string> ending =
        c.hailed ? Then(WinSequence125, {"wnewbesttime.wav", "menu1.wav"})
                 : Then(WinSequence125, {"menu1.wav"});
    EXPECT_THAT(story.From("wcongratz.wav", ending.size() + 1), ElementsAreArray(ending));
    if (!c.file) {
      EXPECT_FALSE(fs::exists(story.player)) << "a file was made for a player who never asked";
      continue;
    }
    std::string times;
    for (std::size_t at = 0; (at = story.FileText().find("small best ", at)) != std::string::npos;
         ++at)
      times += (times.empty() ? "" : " ") + story.FileText().substr(at + 11, 3);
    EXPECT_EQ(times, c.times);
    EXPECT_THAT(story.FileText(), HasSubstr("small won 2\n"));
  }
}

// A game with hints, or one loaded from a save, has counts of its own and no best time, however
// fast; the next game is counted as any other.
TEST(Records, AGameWithHintsOrLoadedIsCountedApartAndTheNextGameIsNot) {
  const struct {
    const char* name;
    PlayedGame helped;
  } cases[] = {
      {"hints", {.item = 1, .ending = Ending::Win, .seconds = 30, .hints = true}},
      {"loaded",
       {.item = 1,
        .ending = Ending::Win,
        .seconds = 30,
        .keysFirst = {vk::Function(12), vk::Function(11)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Story story;
    story.WithFile("small best 300 2026-01-01\n")
        .Play(c.helped)
        .Play({.item = 1, .ending = Ending::Win, .seconds = 250})
        .Keys({R});
    story.s.Run();
    EXPECT_THAT(story.From("wcongratz.wav", 9),
                ElementsAre("wcongratz.wav", "wtimetocomplete.wav", "wzero.wav", "wminutes.wav",
                            "30nm.wav", "wseconds.wav", "wreview.wav", "menu1.wav", "wbegin.wav"));
    EXPECT_THAT(
        story.From("wcongratz.wav", 9, 2),
        ElementsAre("wcongratz.wav", "wtimetocomplete.wav", "4nm.wav", "wminutes.wav", "10nm.wav",
                    "wseconds.wav", "wreview.wav", "wnewbesttime.wav", "menu1.wav"));
    EXPECT_THAT(
        story.From("wsmallboard.wav", 17),
        ElementsAre("wsmallboard.wav", "1nm.wav", "wwon.wav", "wzero.wav", "wlost.wav",
                    "wbesttime.wav", "4nm.wav", "wminutes.wav", "10nm.wav", "wseconds.wav",
                    "whelped.wav", "1nm.wav", "wwon.wav", "wzero.wav", "wlost.wav", "menu1.wav"));
    EXPECT_THAT(story.Facts(), HasSubstr("small won 1\nsmall lost 0\nsmall helped-won 1\n"));
    EXPECT_THAT(story.Facts(),
                HasSubstr("small best 250 " + LocalDate() + "\nsmall best 300 2026-01-01\nmedium"));
  }
}

const char* const Kept =
    "small won 3\nsmall lost 2\nsmall best 65 2026-01-01\n"
    "medium lost 4\n"
    "large won 1\nlarge best 700 2026-01-01\n";

TEST(Records, RInTheMenuSaysTheBoardHeardOrAllThreeAndInAGameTheBoardPlayed) {
  Story story;
  story.WithFile(Kept).Keys(
      {vk::Down, R, vk::Down, vk::Down, R, vk::Up, vk::Enter, R, vk::Letter('Q'), vk::Letter('Y')});
  story.s.Run();
  const std::vector<std::string> small = {
      "wsmallboard.wav", "3nm.wav", "wwon.wav",     "2nm.wav", "wlost.wav",
      "wbesttime.wav",   "1nm.wav", "wminutes.wav", "5nm.wav", "wseconds.wav"};
  const std::vector<std::string> medium = {"wmediumboard.wav", "wzero.wav", "wwon.wav", "4nm.wav",
                                           "wlost.wav"};
  const std::vector<std::string> large = {
      "wlargeboard.wav", "1nm.wav",  "wwon.wav",     "wzero.wav", "wlost.wav",
      "wbesttime.wav",   "11nm.wav", "wminutes.wav", "40nm.wav",  "wseconds.wav"};
  EXPECT_THAT(story.From("wmediumboard.wav", 6), ElementsAreArray(Then(medium, {"menu2.wav"})));
  // On the legend's item: every board, then the item again.
  std::vector<std::string> all = small;
  all.insert(all.end(), medium.begin(), medium.end());
  all.insert(all.end(), large.begin(), large.end());
  all.push_back("menu4.wav");
  EXPECT_THAT(story.From("wsmallboard.wav", all.size()), ElementsAreArray(all));
  // In a large game: its own board; the game goes on.
  EXPECT_THAT(story.From("wlargeboard.wav", large.size() + 1, 2),
              ElementsAreArray(Then(large, {"wareyousure.wav"})));
  EXPECT_EQ(story.FileText(), Kept) << "asking again writes nothing; a quit game is no game";
}

TEST(Records, AltCutsTheRecordsShortAndTheMenuGoesOn) {
  Story story;
  story.WithFile(Kept).Keys({R, vk::Down});
  story.s.WhenStarted("wwon.wav", [&] { story.s.platform.PressKey(vk::Alt); });
  story.s.Run();
  // The story's own hook is taken by WhenStarted: no game is laid here, none is played.
  EXPECT_THAT(story.From("wsmallboard.wav", 5),
              ElementsAre("wsmallboard.wav", "3nm.wav", "wwon.wav", "menu1.wav", "menu2.wav"));
}

// Whatever stands where the file should be, the game goes on: one line on stderr, the records
// heard as unreadable, nothing written over, and no "New best time!". Root reads any file, so
// this runs as a user who may not.
TEST(Records, AFileThatCannotBeReadIsNamedOnceLeftAsItIsAndTheGameGoesOn) {
  if (testing::RanAsUnprivilegedUser()) return;
  enum class At { Text, Folder, Fifo, Unreadable };
  const struct {
    const char* name;
    At at;
    std::string text;
  } cases[] = {
      {"damaged", At::Text, "small won 3\nsmall won lots\n"},
      {"from a newer game", At::Text, "small won 3\nsmall streak 4\n"},
      {"too large", At::Text, std::string(20000, '#')},
      {"a folder", At::Folder, ""},
      {"a named pipe with no writer", At::Fifo, ""},  // must not block the game
      {"a good file the player may not read", At::Unreadable, "small won 3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Story story;
    fs::create_directories(story.player);
    if (c.at == At::Folder) fs::create_directory(story.Records());
    if (c.at == At::Fifo) {
      ASSERT_EQ(mkfifo(story.Records().c_str(), 0600), 0);
    }
    if (c.at == At::Text || c.at == At::Unreadable) story.WithFile(c.text);
    if (c.at == At::Unreadable) fs::permissions(story.Records(), fs::perms::none);
    story.Keys({R}).Play({.item = 1, .ending = Ending::Win, .seconds = 125}).Keys({R});
    const std::string err = StderrOf(story);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_THAT(err, HasSubstr(story.Records().string())) << err;
    EXPECT_THAT(story.From("wrecordsunreadable.wav", 2),
                ElementsAre("wrecordsunreadable.wav", "menu1.wav"));
    EXPECT_THAT(story.From("wrecordsunreadable.wav", 2, 2),
                ElementsAre("wrecordsunreadable.wav", "menu1.wav"));
    EXPECT_THAT(story.From("wcongratz.wav", 8),
                ElementsAreArray(Then(WinSequence125, {"menu1.wav"})));
    if (c.at == At::Text) {
      EXPECT_EQ(story.FileText(), c.text);
    }
    if (c.at == At::Unreadable) {
      fs::permissions(story.Records(), fs::perms::owner_read);
      EXPECT_EQ(story.FileText(), c.text);
    }
    EXPECT_EQ(fs::symlink_status(story.Records()).type(),
              c.at == At::Folder ? fs::file_type::directory
              : c.at == At::Fifo ? fs::file_type::fifo
                                 : fs::file_type::regular);
    EXPECT_EQ(std::distance(fs::directory_iterator(story.player), fs::directory_iterator()), 1)
        << "something was left beside the file";
  }
}

TEST(Records, AFolderThatCannotBeWrittenIsNamedOnceAndTheRecordsAreStillHeard) {
  if (testing::RanAsUnprivilegedUser()) return;
  Story story;
  fs::create_directories(story.player);
  fs::permissions(story.player, fs::perms::owner_read | fs::perms::owner_exec);
  story.Keys({R}).Play({.item = 1, .ending = Ending::Win, .seconds = 125}).Keys({R});
  const std::string err = StderrOf(story);
  fs::permissions(story.player, fs::perms::owner_all);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_THAT(story.From("wsmallboard.wav", 2), ElementsAre("wsmallboard.wav", "wnogamesyet.wav"));
  // No file: no "New best time!"; the run's own games are still heard.
  EXPECT_THAT(story.From("wcongratz.wav", 8),
              ElementsAreArray(Then(WinSequence125, {"menu1.wav"})));
  EXPECT_THAT(story.From("wsmallboard.wav", 5, 2),
              ElementsAre("wsmallboard.wav", "1nm.wav", "wwon.wav", "wzero.wav", "wlost.wav"));
  EXPECT_TRUE(fs::is_empty(story.player));
}

}  // namespace
}  // namespace tripfield
