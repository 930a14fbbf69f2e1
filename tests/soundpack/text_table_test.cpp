/*
 * Checks how the list of recordings and their spoken texts is parsed, searched and compared with
 * the pack. Each test feeds a small table, or the built-in one, through ParseTextTable and looks
 * at both halves of the result: the accepted entries and the error messages. The pack checks then
 * pass the parsed table on to CheckTableForPack, so they first require a parse without errors.
 */
#include "tools/soundpack/text_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/sound_files.h"
#include "tools/soundpack/default_table.h"
#include "tools/soundpack/pack.h"

namespace tripfield {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Mirrors the compared fields of TextEntry; the defaulted equality lets the matcher compare whole
// entries, line number included.
struct Entry {
  std::string name;
  std::string text;
  int line;
  bool operator==(const Entry&) const = default;
};

struct ParseCase {
  std::string label;
  std::string content;
  std::vector<Entry> entries;
  std::vector<std::string> errors;  // each error's start, in order
};

TEST(SoundPackTextTableTest, ParsesLinesAndRejectsBadOnesWithTheirLineNumber) {
  const std::vector<ParseCase> cases = {
      {"comments, blank lines and spacing",
       "# a comment\n\n   \nwyes.wav   Yes.  \n\t# indented comment\nwno.wav\tNo, not now.\n",
       {{"wyes.wav", "Yes.", 4}, {"wno.wav", "No, not now.", 6}},
       {}},
      {"Windows line ends, a byte order mark and no final line end",
       "\xEF\xBB\xBFwyes.wav Yes\r\nwno.wav No",
       {{"wyes.wav", "Yes", 1}, {"wno.wav", "No", 2}},
       {}},
      {"UTF-8 text and a mixed-case name kept as written",
       "WBye.wav Au revoir, \xC3\xA0 bient\xC3\xB4t\n",
       {{"WBye.wav", "Au revoir, \xC3\xA0 bient\xC3\xB4t", 1}},
       {}},
      {"a name without text",
       "wyes.wav Yes\nwno.wav   \n",
       {{"wyes.wav", "Yes", 1}},
       {"line 2: no text after wno.wav"}},
      {"names that are not plain wave file names",
       "wyes Yes\n../title.wav Hello\nsub/menu1.wav Hi\n.wav Hi\nmenu2.wave Hi\n",
       {},
       {"line 1:", "line 2:", "line 3:", "line 4:", "line 5:"}},
      {"the same name twice, in another case",
       "wunknown.wav unknown\n\nwUnknown.wav not known\n",
       {{"wunknown.wav", "unknown", 1}},
       {"line 3: wUnknown.wav is already given on line 1"}},
      {"text that is not UTF-8, and control characters",
       "wyes.wav Caf\xE9\nwno.wav No\x01\nwand.wav \xE2\x82\n",
       {},
       {"line 1: the text is not clean UTF-8", "line 2:", "line 3:"}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.label);
    TextTableResult result = ParseTextTable(c.content);
    std::vector<Entry> entries;
    for (const TextEntry& e : result.table.entries)
      entries.push_back({e.name, e.text, e.line});
    EXPECT_THAT(entries, ElementsAreArray(c.entries));
    // Must stop the test on a mismatch, because the loop below indexes result.errors by the
    // expected count.
    ASSERT_EQ(result.errors.size(), c.errors.size()) << ::testing::PrintToString(result.errors);
    for (std::size_t i = 0; i < c.errors.size(); ++i) {
      EXPECT_TRUE(result.errors[i].starts_with(c.errors[i])) << result.errors[i];
    }
  }
}

TEST(SoundPackTextTableTest, FindIgnoresCase) {
  TextTableResult result = ParseTextTable("wunknown.wav unknown\n");
  ASSERT_NE(result.table.Find("wUnknown.wav"), nullptr);
  EXPECT_EQ(result.table.Find("WUNKNOWN.WAV")->text, "unknown");
  // The whole name has to match: this one is only the tail of wunknown.wav.
  EXPECT_EQ(result.table.Find("unknown.wav"), nullptr);
}

TEST(SoundPackTextTableTest, BuiltInTableSpeaksEveryRecordingAndNothingElse) {
  TextTableResult result = ParseTextTable(DefaultTextTable());
  EXPECT_THAT(result.errors, IsEmpty());
  EXPECT_THAT(CheckTableForPack(result.table, PackSoundFiles), IsEmpty());
}

// Problems with table lines come first, in line order, then the recordings left without a text.
// WNO.WAV raises nothing because case is ignored, and edge.wav is reported for having a text, not
// for lacking one.
TEST(SoundPackTextTableTest, PackCheckNamesStrangersEffectsAndGaps) {
  TextTableResult result =
      ParseTextTable("wyes.wav Yes\nnosuch.wav Hello\nedge.wav bump\nWNO.WAV No\n");
  ASSERT_THAT(result.errors, IsEmpty());
  const std::vector<std::string_view> names = {YesSound, NoSound, EdgeSound, TitleSound};
  std::vector<std::string> problems = CheckTableForPack(result.table, names);
  ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
  EXPECT_THAT(problems[0], HasSubstr("line 2: nosuch.wav is not a recording"));
  EXPECT_THAT(problems[1], HasSubstr("line 3: edge.wav is a synthesised sound"));
  EXPECT_EQ(problems[2], "no text for title.wav");
}

}  // namespace
}  // namespace tripfield
