#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "assets/pack_texts.h"
#include "platform/file_replace.h"
#include "tests/support/wave_writer.h"

namespace tripfield {
namespace {

using ::testing::ElementsAre;

TEST(PackTexts, RoundTripAndDamagedLines) {
  const std::vector<PackText> texts = {{"title.wav", 0x0123456789abcdefull, "Orlo. A field!"},
                                       {"1nm.wav", 7, "1"}};
  EXPECT_EQ(ParsePackTexts(FormatPackTexts(texts)), texts);
  // Each damaged line is skipped alone; the others still count.
  const std::string content =
      "# comment\n"
      "\n"
      "short.wav 123 too short a hash\n"
      "nohex.wav 00000000000000zz text\n"
      "notext.wav 0000000000000001   \n"
      "good.wav\t000000000000002a  spaced   text \r\n"
      "last.wav 0000000000000003 no line end";
  EXPECT_THAT(ParsePackTexts(content), ElementsAre(PackText{"good.wav", 42, "spaced   text"},
                                                   PackText{"last.wav", 3, "no line end"}));
}

TEST(PackTextLookup, SpeaksOnlyThePacksOwnFiles) {
  testing::TempFolder folder;
  testing::WriteTone(folder.Path() / "Word.WAV", {.seconds = 0.05});
  testing::WriteTone(folder.Path() / "other.wav", {.seconds = 0.05});
  const auto bytes = ReadWholeFile(folder.Path() / "Word.WAV", 1 << 20);
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(ReplaceFileContents(folder.Path() / PackTextsFileName,
                                  FormatPackTexts({{"word.wav", HashRecording(*bytes), "a word"},
                                                   {"gone.wav", HashRecording(*bytes), "gone"}})));
  PackTextLookup lookup;
  EXPECT_EQ(lookup.TextOf(folder.Path() / "Word.WAV"), "a word");       // names in any case
  EXPECT_EQ(lookup.TextOf(folder.Path() / "other.wav"), std::nullopt);  // not in the list
  EXPECT_EQ(lookup.TextOf(folder.Path() / "gone.wav"), std::nullopt);   // no such file
  testing::TempFolder empty;
  EXPECT_EQ(lookup.TextOf(empty.Path() / "word.wav"), std::nullopt);  // no list at all

  // The player puts a recording of their own in its place: the same size, other samples.
  std::string own = *bytes;
  own.back() ^= 0x55;
  ASSERT_TRUE(ReplaceFileContents(folder.Path() / "Word.WAV", own));
  EXPECT_EQ(lookup.TextOf(folder.Path() / "Word.WAV"), std::nullopt);
  ASSERT_TRUE(ReplaceFileContents(folder.Path() / "Word.WAV", *bytes));
  EXPECT_EQ(lookup.TextOf(folder.Path() / "Word.WAV"), "a word");
}

}  // namespace
}  // namespace tripfield
