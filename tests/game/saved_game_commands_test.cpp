#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/saved_game.h"
#include "platform/file_replace.h"
#include "platform/key_codes.h"
#include "tests/support/game_scenario.h"
#include "tests/support/text_file.h"
#include "tests/support/unprivileged_run.h"

namespace tripfield {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::GameScenario;
using ::testing::IsEmpty;

constexpr std::int16_t F11 = vk::Function(11);
constexpr std::int16_t F12 = vk::Function(12);

// An 8 x 8 game a few moves in: one flood opened, one mine flagged, the cursor and the last
// announced cell at row 3, column 5, begun 754.5 s after midnight.
const std::vector<std::string> Small = {
    "..F101..",  //
    ".21101*.",  //
    "*10001..",  //
    ".10111.*",  //
    "....*...",  //
    ".*...*..",  //
    "......*.",  //
    "...*...*",
};

// That game as F12 writes it.
const std::string SmallFile =
    "8,8,3,5,9,3,5,754.5\r\n"
    // The board, row by row.
    " 10 \r\n 10 \r\n 9 \r\n 1 \r\n 0 \r\n 1 \r\n 10 \r\n 10 \r\n"
    " 10 \r\n 2 \r\n 1 \r\n 1 \r\n 0 \r\n 1 \r\n 10 \r\n 10 \r\n"
    " 10 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 10 \r\n 10 \r\n"
    " 10 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 1 \r\n 10 \r\n 10 \r\n"
    " 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n"
    " 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n"
    " 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n"
    " 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n 10 \r\n"
    // The mines.
    " 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"
    " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n"
    " 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"
    " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n"
    " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n"
    " 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n"
    " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n"
    " 0 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n";

// Everything a game holds, as text, so that two games compare with a readable difference.
std::string Describe(const GameState& g) {
  std::ostringstream out;
  const GameSize& size = g.model.size;
  char startTime[32];
  std::snprintf(startTime, sizeof startTime, "%.9g", static_cast<double>(g.StartTime));
  out << "size " << size.Rows << "x" << size.Cols << " mines " << size.Mines << " flags left "
      << size.FlagsLeft << "\ncursor " << g.CursorRow << "," << g.CursorCol << " announced "
      << g.AnnounceRow << "," << g.AnnounceCol << " mark " << g.MarkRow << "," << g.MarkCol
      << "\nfirst reveal " << g.FirstReveal << " over " << g.GameOver << " words " << g.WordMode
      << " music " << g.MusicSlot << " start " << startTime << "\n";
  for (const CellGrid* grid : {&g.model.Board, &g.model.MineMap}) {
    for (const auto& row : *grid) {
      for (std::int16_t code : row)
        out << code << ' ';
      out << '\n';
    }
    out << '\n';
  }
  return out.str();
}

using testing::ReadText;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The value F11 gives back for a StartTime: seven significant digits, read again.
float SevenDigits(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return std::strtof(text, nullptr);
}

// A game chosen from the menu (item 1, 2 or 3), laid out while its greeting plays.
void StartGame(GameScenario& s, int menuItem, std::function<void(GameState&)> setUp) {
  s.AllSounds(0.2);
  for (int i = 1; i < menuItem; ++i)
    s.KeyAtNextWait(vk::Down);
  s.KeyAtNextWait(vk::Enter);
  s.AtGameStart(std::move(setUp));
}

// The small game above, in the running 8 x 8 game.
void LaySmall(GameState& g) {
  GameScenario::LayBoard(g.model, Small);
  g.CursorRow = g.AnnounceRow = 3;
  g.CursorCol = g.AnnounceCol = 5;
  g.StartTime = 754.5f;
  g.FirstReveal = false;  // the flood was opened by the game's first reveal
}

TEST(SaveGame, F12WritesTheGameByteForByteAndSilently) {
  GameScenario s;
  StartGame(s, 1, LaySmall);
  s.KeyAtNextWait(F12);
  s.Run();
  EXPECT_EQ(ReadText(s.folder.Path() / "savegame.dat"), SmallFile);
  EXPECT_THAT(s.StartedAfterGreeting(), IsEmpty());
  EXPECT_EQ(s.Model().size.Mines, 10);  // the picture and the file agree
}

TEST(SaveGame, F12ThenF11GivesTheGameBackWithOnlyTheStartTimeRounded) {
  const struct {
    const char* name;
    int menuItem;
    float startTime;
    std::int16_t flagsLeft;    // 0: as the board leaves it
    std::int16_t announceCol;  // beyond the field, as a row scan at the last column leaves it
    const char* announced;     // how the game announces (3, announceCol) as it begins
    const char* firstLine;     // how the file begins
  } cases[] = {
      {"small", 1, 12345.678f, 0, 6, "1nm.wav", "8,8,5,5,9,3,6,12345.68\r\n"},
      {"more flags than mines", 1, 0.25f, -3, 6, "1nm.wav", "8,8,5,5,-3,3,6,0.25\r\n"},
      {"widest", 3, 36001.23f, 0, 41, nullptr, "11,39,5,5,80,3,41,36001.23\r\n"},
      {"middle", 2, 86399.99f, 0, 16, "edge.wav", "11,15,5,5,27,3,16,86399.99\r\n"},
  };
  for (const auto& c : cases) {
    GameScenario s;
    GameState before;
    StartGame(s, c.menuItem, [&](GameState& g) {
      if (c.menuItem == 1) LaySmall(g);
      g.CursorRow = 5;  // above an unknown cell in every game here
      g.CursorCol = 5;
      g.AnnounceRow = 3;
      g.AnnounceCol = c.announceCol;
      g.MarkRow = g.MarkCol = 2;
      g.StartTime = c.startTime;
      if (c.flagsLeft != 0) g.model.size.FlagsLeft = c.flagsLeft;
      before = g;
    });
    // Between the save and the load the cursor moves, a flag is set and the bookmark moves.
    s.KeysAtNextWaits({F12, vk::Down, vk::Space, vk::Letter('M'), F11});
    std::string file;
    s.WhenStarted("flagged.wav", [&] { file = ReadText(s.folder.Path() / "savegame.dat"); });
    s.Run();
    std::vector<std::string> heard = {"wbegin.wav", "unknown.wav",
                                      "flagged.wav"};  // F12, F11: none
    if (c.announced != nullptr) heard.insert(heard.begin() + 1, c.announced);
    const std::vector<std::string> started = s.Started();
    EXPECT_EQ(std::vector<std::string>(std::find(started.begin(), started.end(), "wbegin.wav"),
                                       started.end()),
              heard)
        << c.name;
    EXPECT_EQ(file.substr(0, file.find('\n') + 1), c.firstLine) << c.name;
    GameState want = before;
    want.StartTime = SevenDigits(c.startTime);
    want.MarkRow = 6;  // not in the file
    want.MarkCol = 5;
    EXPECT_EQ(Describe(s.Game()), Describe(want)) << c.name;
  }
}

TEST(LoadGame, ABiggerGameLoadedIntoASmallerOneIsWholeToItsEdge) {
  // The bottom-right corner of an 11 x 15 game.
  std::vector<std::string> middle(8, "000000000000000");
  middle.insert(middle.end(), {"000000000000011", "00000000000013*", "0000000000001F*"});
  std::string file;
  {
    GameScenario saver;
    StartGame(saver, 2, [&](GameState& g) {
      GameScenario::LayBoard(g.model, middle);
      g.CursorRow = g.AnnounceRow = 10;
      g.CursorCol = g.AnnounceCol = 14;
    });
    saver.KeyAtNextWait(F12);
    saver.Run();
    file = ReadText(saver.folder.Path() / "savegame.dat");
  }
  GameScenario s;
  WriteFile(s.folder.Path() / "savegame.dat", file);
  StartGame(s, 1, [](GameState&) {});
  // A failure earlier in the game does not stop the load: only the file decides.
  s.WhenStarted("unknown.wav", [&] { s.program.globals.ErrorFlag = true; });
  s.KeysAtNextWaits({F11, vk::Letter('B'), vk::Letter('X'), vk::Function(1)});
  s.Run();
  BoardModel want;
  GameScenario::LayBoard(want, middle);
  EXPECT_EQ(s.Model().Board, want.Board);
  EXPECT_EQ(s.Model().MineMap, want.MineMap);
  EXPECT_EQ(s.Model().size.Rows, 11);
  EXPECT_EQ(s.Model().size.Cols, 15);
  EXPECT_EQ(s.Model().size.Mines, 3) << "counted in the loaded mine map";
  EXPECT_EQ(s.Game().CursorRow, 10);
  EXPECT_EQ(s.Game().CursorCol, 14);
  // The first Enter may no longer move a mine: the loaded counts would lie.
  EXPECT_FALSE(s.Game().FirstReveal);
  const std::vector<std::string> heard = s.StartedAfterGreeting();
  const std::vector<std::string> first = {
      "1nm.wav",     "flagged.wav",      "unknown.wav",             // B: the last row
      "flagged.wav", "1nm.wav",          "unknown.wav", "2nm.wav",  // X
      "1nm.wav",     "wflagsplaced.wav", "3nm.wav",  // F1: of the loaded game's 3 mines
  };
  ASSERT_GE(heard.size(), first.size());
  EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 10), first)
      << "and then the time";
}

TEST(LoadGame, TheMineCountComesFromTheLoadedMapForEveryLaterReport) {
  // An 11 x 39 game with 4 mines and nothing flagged, loaded into the 11 x 15 game of 27.
  std::vector<std::string> wide(11, std::string(39, '.'));
  for (int r : {1, 4, 7, 10})
    wide[static_cast<std::size_t>(r)][static_cast<std::size_t>(3 * r)] = '*';
  std::string file;
  {
    GameScenario saver;
    StartGame(saver, 3, [&](GameState& g) {
      GameScenario::LayBoard(g.model, wide);
      g.CursorRow = g.AnnounceRow = g.CursorCol = g.AnnounceCol = 1;
    });
    saver.KeyAtNextWait(F12);
    saver.Run();
    file = ReadText(saver.folder.Path() / "savegame.dat");
  }
  GameScenario s;
  WriteFile(s.folder.Path() / "savegame.dat", file);
  StartGame(s, 2, [](GameState&) {});
  s.KeysAtNextWaits({F11, vk::Function(1), vk::Space, vk::Function(1)});
  s.Run();
  EXPECT_EQ(s.Model().size.Mines, 4);
  // Each F1 says the flags placed, "flags placed", then the mines.
  const std::vector<std::string> heard = s.StartedAfterGreeting();
  std::vector<std::string> reports;
  for (std::size_t i = 1; i + 1 < heard.size(); ++i) {
    if (heard[i] == "wflagsplaced.wav") reports.push_back(heard[i - 1] + " " + heard[i + 1]);
  }
  EXPECT_THAT(reports, ElementsAre("wzero.wav 4nm.wav", "1nm.wav 4nm.wav"));
}

TEST(LoadGame, ASmallerGameLoadedIntoABiggerOneHasEdgeCellsAndNoMinesBeyondIt) {
  GameScenario s;
  WriteFile(s.folder.Path() / "savegame.dat", SmallFile);
  StartGame(s, 3, [](GameState& g) {
    // Mines everywhere in the widest game: none of them may count after the load.
    for (int r = 1; r <= 11; ++r)
      for (int c = 1; c <= 39; ++c)
        g.model.SetMine(r, c, true);
  });
  // End takes the cursor from (3, 5) to the loaded field's last column.
  s.KeysAtNextWaits({F11, vk::End, vk::Letter('C'), vk::Letter('X'), vk::Enter});
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(),
              ElementsAre("unknown.wav",                             // End: (3, 8)
                          "unknown.wav", "unknown.wav", "edge.wav",  // C
                          "unknown.wav", "5nm.wav",                  // X: field cells only
                          "cleared.wav", "2nm.wav"));                // Enter: two mines beside
  BoardModel want;
  GameScenario::LayBoard(want, Small);
  want.Cell(3, 8) = 2;
  EXPECT_EQ(s.Model().Board, want.Board);
  EXPECT_EQ(s.Model().MineMap, want.MineMap);
  EXPECT_EQ(s.Model().size.Rows, 8);
  EXPECT_EQ(s.Model().size.Cols, 8);
  EXPECT_EQ(s.Model().size.FlagsLeft, 9);
}

TEST(LoadGame, ABookmarkBeyondALoadedSmallerFieldCountsAsNone) {
  GameScenario s;
  WriteFile(s.folder.Path() / "savegame.dat", SmallFile);
  StartGame(s, 3, [](GameState& g) {
    g.CursorRow = g.MarkRow = 11;
    g.CursorCol = g.MarkCol = 39;
  });
  s.KeysAtNextWaits({F11, vk::Comma});
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(), ElementsAre("error.wav"));
  EXPECT_EQ(s.Game().CursorRow, 3);
  EXPECT_EQ(s.Game().CursorCol, 5);
}

// A game that the next command wins, so that a win test run by mistake is heard.
void LayWonGame(GameState& g) {
  GameScenario::LayBoard(g.model, {"0001F", "00011"});
  g.CursorRow = g.AnnounceRow = 2;
  g.CursorCol = g.AnnounceCol = 2;
  g.StartTime = 1000.5f;
}

// A file of the given head and as many cell lines as its sizes ask for.
std::string OfSize(int rows, int cols, const std::string& rest) {
  std::string text = std::to_string(rows) + "," + std::to_string(cols) + rest + "\r\n";
  for (int i = 0; i < rows * cols; ++i)
    text += " 10 \r\n";
  for (int i = 0; i < rows * cols; ++i)
    text += " 0 \r\n";
  return text;
}

// The small file with one line (0 the first) replaced.
std::string WithLine(int line, const std::string& text) {
  std::size_t at = 0;
  for (int i = 0; i < line; ++i)
    at = SmallFile.find('\n', at) + 1;
  return SmallFile.substr(0, at) + text + "\r\n" + SmallFile.substr(SmallFile.find('\n', at) + 1);
}

// The first lines of the small file.
std::string FirstLines(int lines) {
  std::size_t end = 0;
  for (int i = 0; i < lines; ++i)
    end = SmallFile.find('\n', end) + 1;
  return SmallFile.substr(0, end);
}

// Whatever stops the load, the error sound says so at once: the player asked for a game and
// none came. Root reads any file, so this runs as a user who may not.
TEST(LoadGame, AMissingOrDamagedFileIsHeardLeavesTheGameExactlyAsItWasAndSkipsTheWinTest) {
  if (testing::RanAsUnprivilegedUser()) return;
  enum class At { File, Nothing, Folder, Fifo, Unreadable };  // what stands at savegame.dat
  const struct {
    const char* name;
    std::string bytes;
    At at = At::File;
  } cases[] = {
      {"no file", "", At::Nothing},
      {"a folder", "", At::Folder},
      {"a named pipe with no writer", "", At::Fifo},  // must not block the game
      {"a good file the player may not read", SmallFile, At::Unreadable},
      {"empty", ""},
      {"the first line only", FirstLines(1)},
      {"no mine lines", FirstLines(65)},
      {"one mine line short", FirstLines(128)},
      {"no line end at the end", SmallFile.substr(0, SmallFile.size() - 2)},
      {"cut in the first line", SmallFile.substr(0, 12)},
      {"start time not a number", WithLine(0, "8,8,3,5,9,3,5,abc")},
      {"start time infinite", WithLine(0, "8,8,3,5,9,3,5,inf")},
      {"start time beyond the float range", WithLine(0, "8,8,3,5,9,3,5,1e39")},
      {"start time not a number (nan)", WithLine(0, "8,8,3,5,9,3,5,nan")},
      {"seven values", WithLine(0, "8,8,3,5,9,3,754.5")},
      {"a fraction for flags left", WithLine(0, "8,8,3,5,9.5,3,5,754.5")},
      {"a cell that is not a number", WithLine(7, " x ")},
      {"a cell code of 13", WithLine(7, " 13 ")},
      {"an edge code in the field", WithLine(7, "-1 ")},
      {"a mine value of 2", WithLine(70, " 2 ")},
      {"no rows", WithLine(0, "0,8,1,1,9,1,1,754.5")},
      {"12 rows", OfSize(12, 8, ",1,1,9,1,1,754.5")},
      {"40 columns", OfSize(11, 40, ",1,1,9,1,1,754.5")},
      {"negative columns", WithLine(0, "8,-8,1,1,9,1,1,754.5")},
      {"cursor below the field", WithLine(0, "8,8,9,5,9,3,5,754.5")},
      {"cursor in column 0", WithLine(0, "8,8,3,0,9,3,5,754.5")},
      {"17-bit rows (8 in 16 bits)", WithLine(0, "65544,8,3,5,9,3,5,754.5")},
      {"17-bit cursor (3 in 16 bits)", WithLine(0, "8,8,65539,5,9,3,5,754.5")},
      {"17-bit flags left", WithLine(0, "8,8,3,5,65545,3,5,754.5")},
      {"flags left of 32768", WithLine(0, "8,8,3,5,32768,3,5,754.5")},
      {"17-bit cell (10 in 16 bits)", WithLine(7, " 65546 ")},
  };
  for (const auto& c : cases) {
    GameScenario s;
    const fs::path save = s.folder.Path() / "savegame.dat";
    if (c.at == At::File || c.at == At::Unreadable) WriteFile(save, c.bytes);
    if (c.at == At::Unreadable) fs::permissions(save, fs::perms::none);
    if (c.at == At::Folder) fs::create_directory(save);
    if (c.at == At::Fifo) {
      ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0);
    }
    GameState before;
    double loadAt = 0;
    StartGame(s, 1, [&](GameState& g) {
      LayWonGame(g);
      before = g;
      // F11, and four seconds later a silent command that runs the win test.
      loadAt = s.Now() + 1;
      s.KeyAt(loadAt, F11);
      s.KeyAt(loadAt + 4, vk::Letter('M'));
    });
    s.Run();
    const testing::Heard* error = s.FirstStart("error.wav");
    EXPECT_TRUE(error != nullptr && error->time < loadAt + 0.5)
        << c.name << ": the failed load was not heard at once";
    const testing::Heard* win = s.FirstStart("wcongratz.wav");
    ASSERT_NE(win, nullptr) << c.name;
    EXPECT_GE(win->time, loadAt + 4) << c.name << ": F11 ran the win test";
    const std::vector<std::string> heard = s.StartedAfterGreeting();
    ASSERT_GE(heard.size(), 2u) << c.name;
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 2),
              (std::vector<std::string>{"error.wav", "wcongratz.wav"}))
        << c.name;
    GameState want = before;
    want.GameOver = true;
    want.MarkRow = want.MarkCol = 2;
    EXPECT_EQ(Describe(s.Game()), Describe(want)) << c.name;
  }
}

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(fs::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// F12 in a game whose save cannot be written: the error sound says so, the game goes on
// unchanged, and the folder holds what it held before, byte for byte, with no temporary left
// behind. The sounds are in the folder already; `run` runs the program.
void ExpectHeardSaveThatLosesNothing(GameScenario& s, const std::function<void()>& run) {
  const std::vector<std::string> names = Listing(s.folder.Path());
  const fs::path save = s.folder.Path() / "savegame.dat";
  const std::string previous = fs::is_regular_file(save) ? ReadText(save) : "";
  GameState before;
  s.KeysAtNextWaits({vk::Enter, F12, vk::Letter('M')});
  s.AtGameStart([&](GameState& g) {
    LaySmall(g);
    g.StartTime = 99.5f;  // so that this save differs from the one before
    before = g;
  });
  run();
  EXPECT_THAT(s.StartedAfterGreeting(), ElementsAre("error.wav"));
  EXPECT_EQ(Listing(s.folder.Path()), names);
  if (fs::is_regular_file(save)) {
    EXPECT_EQ(ReadText(save), previous);
  }
  before.MarkRow = 3;  // the M after F12: the game went on
  before.MarkCol = 5;
  EXPECT_EQ(Describe(s.Game()), Describe(before));
}

TEST(SaveGame, IntoAReadOnlyFolderWithNowhereElseIsHeardAndKeepsThePreviousSave) {
  if (testing::RanAsUnprivilegedUser()) return;
  GameScenario s;
  s.AllSounds(0.2);
  WriteFile(s.folder.Path() / "savegame.dat", SmallFile);
  const fs::path folder = s.folder.Path();
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  // A user who may write anywhere (a root that kept its powers) is not stopped by the mode.
  const fs::path probe = folder / "probe";
  if (std::FILE* f = std::fopen(probe.c_str(), "w")) {
    std::fclose(f);
    fs::remove(probe);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    FAIL() << "this user writes into read-only folders";
  }
  ExpectHeardSaveThatLosesNothing(s, [&] { s.Run(); });
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
}

TEST(SaveGame, OnAFullDiskIsHeardAndKeepsThePreviousSave) {
  GameScenario s;
  s.AllSounds(0.2);
  WriteFile(s.folder.Path() / "savegame.dat", SmallFile);
  ExpectHeardSaveThatLosesNothing(s, [&] {
    // Files may grow to 100 bytes only, so the new save fails part of the way through; the
    // signal that would end the process is ignored, and the write fails instead.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit before = limit;
    limit.rlim_cur = 100;
    const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    s.Run();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signalBefore);
  });
}

TEST(SaveGame, OverAFolderNamedLikeTheSaveIsHeardAndLeavesTheFolderAlone) {
  GameScenario s;
  s.AllSounds(0.2);
  fs::create_directory(s.folder.Path() / "savegame.dat");
  WriteFile(s.folder.Path() / "savegame.dat" / "keep", "kept");
  ExpectHeardSaveThatLosesNothing(s, [&] { s.Run(); });
  EXPECT_EQ(ReadText(s.folder.Path() / "savegame.dat" / "keep"), "kept");
}

TEST(SaveGame, OverASaveThePlayerMadeReadOnlyIsHeardAndLeavesItAlone) {
  GameScenario s;
  s.AllSounds(0.2);
  const fs::path save = s.folder.Path() / "savegame.dat";
  WriteFile(save, SmallFile);
  fs::permissions(save, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Root too: the mode is the player's word, even where root could write.
  ExpectHeardSaveThatLosesNothing(s, [&] { s.Run(); });
  EXPECT_EQ(fs::status(save).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// A player's save of mode 600, saved over by root running the game once, stays the player's:
// the player's F11 still reads it and F12 still replaces it. Run as anyone else, only the
// player's own side is there to show: the save keeps its owner, its mode and its group, one of
// the player's other groups when there is one.
TEST(SaveGame, OverAPlayersSaveKeepsItsOwnerGroupAndMode) {
  GameScenario s;
  const fs::path save = s.folder.Path() / "savegame.dat";
  WriteFile(save, "an older save");
  fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
  const bool root = ::geteuid() == 0;
  uid_t owner = ::geteuid();
  gid_t group = ::getegid();
  if (root) {
    owner = group = testing::NobodyId;
    ASSERT_EQ(::chown(s.folder.Path().c_str(), owner, group), 0);  // the player's folder
  } else {
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(
        std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (gid_t other : groups)
      if (other != group) group = other;
  }
  ASSERT_EQ(::chown(save.c_str(), owner, group), 0);
  StartGame(s, 1, LaySmall);
  s.KeyAtNextWait(F12);
  s.Run();
  EXPECT_THAT(s.StartedAfterGreeting(), IsEmpty());
  EXPECT_EQ(ReadText(save), SmallFile);
  struct stat info {};
  ASSERT_EQ(::stat(save.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, owner);
  EXPECT_EQ(info.st_gid, group);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_TRUE(testing::TrueAsNobody([&] {
      return ReadWholeFile(save, SavedGameMaxBytes).value_or("") == SmallFile &&
             ReplaceFileContents(save, SmallFile).ok();
    })) << "the player can no longer load or save";
  }
}

// An installed game: its sounds lie in the data folder below the programs' folder, and its
// save goes to the player's own folder (made when missing), never into the installed tree.
TEST(SaveGame, AnInstalledGameSavesInThePlayersFolderOrSaysItCannot) {
  const struct {
    const char* name;
    bool playerFolder;
  } cases[] = {{"a player's folder", true}, {"no player's folder", false}};
  for (const auto& c : cases) {
    GameScenario s;
    const fs::path root = s.folder.Path();
    fs::create_directories(root / "games");
    fs::create_directories(root / "share" / "games");
    fs::create_directory_symlink(root, root / "share" / "games" / "tripfield");
    s.platform.SetExecutableFolder((root / "games").string());
    const fs::path player = root / "home" / "data" / "orlo-tripfield";
    if (c.playerFolder) s.platform.SetUserDataFolder(player.string() + "/");
    StartGame(s, 1, LaySmall);
    s.KeysAtNextWaits({F12, vk::Right, F11, vk::Letter('M')});
    s.Run();
    EXPECT_EQ(s.program.globals.AppPath, (root / "share" / "games" / "tripfield").string() + "/")
        << c.name;
    EXPECT_FALSE(fs::exists(root / "savegame.dat")) << c.name;
    EXPECT_FALSE(fs::exists(root / "games" / "savegame.dat")) << c.name;
    if (c.playerFolder) {
      EXPECT_EQ(ReadText(player / "savegame.dat"), SmallFile) << c.name;
      // F11 brought the cursor back from the right, and F12 said nothing.
      EXPECT_EQ(s.Game().CursorCol, 5) << c.name;
      EXPECT_NE(s.StartedAfterGreeting().front(), "error.wav") << c.name;
    } else {
      EXPECT_FALSE(fs::exists(player)) << c.name;
      EXPECT_EQ(s.StartedAfterGreeting().front(), "error.wav") << c.name;
      EXPECT_EQ(s.Game().CursorCol, 6) << c.name;
    }
  }
}

}  // namespace
}  // namespace tripfield
