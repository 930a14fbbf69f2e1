#include "tools/manpage/key_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tripfield {
namespace {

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
  std::ifstream in(TRIPFIELD_README, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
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
