#include "tools/manpage/key_table.h"

#include <gtest/gtest.h>

#include <compare>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/menu_keys.h"
#include "game/play_keys.h"
#include "game/player_keys.h"
#include "platform/key_codes.h"
#include "platform/key_table.h"
#include "speech/list_keys.h"

namespace tripfield {
namespace {

std::string Readme() {
  std::ifstream in(TRIPFIELD_README, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A key as a table row names it, with Ctrl when the row asks for Ctrl.
struct Chord {
  std::int16_t shift;
  std::int16_t key;
  auto operator<=>(const Chord&) const = default;
};

std::vector<std::int16_t> Run(std::int16_t (*key)(int), int first, int last) {
  std::vector<std::int16_t> keys;
  for (int n = first; n <= last; ++n)
    keys.push_back(key(n));
  return keys;
}

// The README's words for keys, besides the letters and F1 to F24.
const std::map<std::string, std::vector<std::int16_t>>& KeyWords() {
  const std::vector<std::int16_t> arrows{vk::Up, vk::Down, vk::Left, vk::Right};
  static const std::map<std::string, std::vector<std::int16_t>> words{
      {"Enter", {vk::Enter}},
      {"Space", {vk::Space}},
      {"Escape", {vk::Escape}},
      {"Alt", {vk::Alt}},
      {"Home", {vk::Home}},
      {"End", {vk::End}},
      {"Page Up", {vk::PageUp}},
      {"Page Down", {vk::PageDown}},
      {"Up", {vk::Up}},
      {"Down", {vk::Down}},
      {"Left", {vk::Left}},
      {"Right", {vk::Right}},
      {"comma", {vk::Comma}},
      {"slash", {vk::Slash}},
      {"?", {vk::Slash}},  // slash with Shift
      {"arrows", arrows},
      {"arrow", arrows},
      // "Ctrl + arrow or letter": the letters that move.
      {"letter", {vk::Letter('I'), vk::Letter('J'), vk::Letter('K'), vk::Letter('L')}},
      {"digits 1 to 9", Run(vk::Digit, 1, 9)},
      {"the keypad", Run(vk::Numpad, 1, 9)},
  };
  return words;
}

std::optional<std::vector<std::int16_t>> KeysNamed(const std::string& word) {
  if (word.size() == 1 && word[0] >= 'A' && word[0] <= 'Z') return {{vk::Letter(word[0])}};
  if (word.size() >= 2 && word.size() <= 3 && word[0] == 'F' &&
      word.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int n = std::stoi(word.substr(1));
    if (n >= 1 && n <= 24) return {{vk::Function(n)}};
  }
  const auto found = KeyWords().find(word);
  if (found == KeyWords().end()) return std::nullopt;
  return found->second;
}

std::string ChordName(Chord chord) {
  std::string name = chord.shift == CtrlBit ? "Ctrl + " : chord.shift == ShiftBit ? "Shift + " : "";
  const int key = chord.key;
  if (key >= vk::Letter('A') && key <= vk::Letter('Z')) {
    name += static_cast<char>(key);
  } else if (key >= vk::Function(1) && key <= vk::Function(24)) {
    name += "F" + std::to_string(key - vk::F1 + 1);
  } else if (key >= vk::Digit0 && key <= vk::Digit(9)) {
    name += "digit " + std::to_string(key - vk::Digit0);
  } else if (key >= vk::Numpad0 && key <= vk::Numpad(9)) {
    name += "keypad " + std::to_string(key - vk::Numpad0);
  } else {
    for (const auto& [word, keys] : KeyWords()) {
      if (keys == std::vector<std::int16_t>{chord.key}) name += word;
    }
  }
  return name + " (" + std::to_string(key) + ")";
}

// The keys of a row's key cell, as "Home, End", "Q or Escape", "arrows, or I (up), K (down)" or
// "Ctrl + arrow or letter" name them.
std::set<Chord> RowKeys(std::string cell) {
  for (std::size_t open; (open = cell.find('(')) != std::string::npos;)
    cell.erase(open, cell.find(')', open) + 1 - open);
  std::int16_t shift = 0;
  if (cell.starts_with("Ctrl + ")) {
    shift = CtrlBit;
    cell.erase(0, 7);
  } else if (cell.starts_with("Shift + ")) {
    shift = ShiftBit;
    cell.erase(0, 8);
  }
  for (std::size_t at; (at = cell.find(" or ")) != std::string::npos;)
    cell.replace(at, 4, ",");
  std::set<Chord> chords;
  std::istringstream words(cell);
  for (std::string word; std::getline(words, word, ',');) {
    word.erase(0, word.find_first_not_of(' '));
    word.erase(word.find_last_not_of(' ') + 1);
    if (word.empty()) continue;
    const auto keys = KeysNamed(word);
    if (!keys) ADD_FAILURE() << "the README names a key this test cannot read: \"" << word << "\"";
    for (std::int16_t key : keys.value_or(std::vector<std::int16_t>{}))
      chords.insert({shift, key});
  }
  return chords;
}

// A table's row as the README names it: a row for any shift state is the key alone.
template <typename Command>
Chord ChordOf(const KeyRow<Command>& row) {
  return {row.shift == AnyShift ? std::int16_t{0} : row.shift, row.key};
}

std::set<Chord> MainMenuKeys() {
  std::set<Chord> keys;
  for (const auto& row : ListKeys)
    keys.insert(ChordOf(row));
  for (const auto& row : MenuKeys)
    keys.insert(ChordOf(row));
  for (const auto& row : PlayerKeys)
    keys.insert(ChordOf(row));
  return keys;
}

std::set<Chord> PlayLoopKeys() {
  // Every wait for a sound is cut short by Alt, the play loop's too.
  std::set<Chord> keys{{0, vk::Alt}};
  for (const auto& row : PlayKeys) {
    keys.insert(ChordOf(row));
    // Ctrl alone turns a one-cell step into a jump to the edge.
    if (row.command == PlayCommand::StepDown || row.command == PlayCommand::StepUp ||
        row.command == PlayCommand::StepRight || row.command == PlayCommand::StepLeft)
      keys.insert({CtrlBit, row.key});
  }
  for (const auto& row : PlayerKeys)
    keys.insert(ChordOf(row));
  return keys;
}

void ExpectSameKeys(const std::string& where, const std::map<Chord, std::string>& readme,
                    const std::set<Chord>& code) {
  EXPECT_FALSE(readme.empty()) << "no README table for " << where;
  for (const auto& [chord, title] : readme)
    EXPECT_TRUE(code.contains(chord))
        << "the README's table \"" << title << "\" names " << ChordName(chord) << ", which "
        << where << " does not act on";
  for (const Chord& chord : code)
    EXPECT_TRUE(readme.contains(chord))
        << where << " acts on " << ChordName(chord) << ", which no README table names";
}

// The player learns the keys from the README: every key its tables name must do what they say
// somewhere, and every key the game acts on must be in them.
TEST(KeyTable, TheReadmesTablesNameExactlyTheKeysTheGameActsOn) {
  std::map<Chord, std::string> menu;
  std::map<Chord, std::string> play;
  for (const KeyTableRow& row : KeyTableRows(Readme())) {
    // The speech, volume and help keys work the same in the menu and in a game: one table names
    // them for both.
    const bool everywhere = row.title == "Speech, volumes and help";
    for (const Chord& chord : RowKeys(row.keys)) {
      if (everywhere || row.title == "Main menu") menu.emplace(chord, row.title);
      if (everywhere || row.title != "Main menu") play.emplace(chord, row.title);
    }
  }
  ExpectSameKeys("the main menu", menu, MainMenuKeys());
  ExpectSameKeys("the play loop", play, PlayLoopKeys());
}

TEST(KeyTable, EveryRowAndTitleOfTheKeysSectionBecomesManPageText) {
  const std::string readme =
      "# Game\n\nintro\n\n## Keys\n\nAny key skips the title.\n\n"
      "**Main menu** (first)\n\n| Key | Does |\n|---|---|\n| Down, K | next item |\n"
      "| F12 | save (`savegame.dat`) |\n\n## Sounds\n\n| Not | keys |\n";
  EXPECT_EQ(KeysAsManPage(readme),
            ".PP\nAny key skips the title.\n.PP\n.SS \"Main menu\"\n(first)\n.PP\n"
            ".TP\n\\fBDown, K\\fR\nnext item\n"
            ".TP\n\\fBF12\\fR\nsave (\\fIsavegame.dat\\fR)\n.PP\n");
  EXPECT_EQ(KeysAsManPage("# Game\n\n## Sounds\n"), std::nullopt);
}

TEST(KeyTable, TextIsSafeForRoff) {
  const struct {
    const char* markdown;
    const char* roff;
  } cases[] = {
      {"Ctrl + arrow", "Ctrl + arrow"},
      {"a \\ b", "a \\e b"},
      {"1-9", "1\\-9"},
      {".start", "\\&.start"},
      {"'quote", "\\&'quote"},
      {"**bold** and `code`", "\\fBbold\\fR and \\fIcode\\fR"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RoffText(c.markdown), c.roff) << c.markdown;
}

// The page is made from the README at build time; this holds the README to a form the page
// can be made from: every table row of its keys becomes one entry.
TEST(KeyTable, TheReadmesKeysMakeAPageWithEveryRow) {
  const std::string readme = Readme();
  const auto page = KeysAsManPage(readme);
  ASSERT_TRUE(page);
  const std::size_t start = readme.find("## Keys");
  const std::string keys = readme.substr(start, readme.find("\n## ", start) - start);
  std::size_t rows = 0;
  for (std::size_t at = keys.find("\n| "); at != std::string::npos; at = keys.find("\n| ", at + 1))
    ++rows;
  std::size_t entries = 0;
  for (std::size_t at = page->find(".TP\n"); at != std::string::npos;
       at = page->find(".TP\n", at + 1))
    ++entries;
  // Each table has one heading row ("| Key | Does |").
  std::size_t tables = 0;
  for (std::size_t at = keys.find("| Key | Does |"); at != std::string::npos;
       at = keys.find("| Key | Does |", at + 1))
    ++tables;
  EXPECT_GT(tables, 0u);
  EXPECT_EQ(entries, rows - tables);
  EXPECT_NE(page->find("\\fBF12\\fR"), std::string::npos);
}

}  // namespace
}  // namespace tripfield
