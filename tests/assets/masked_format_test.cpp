/*
 * Pins down the byte layout of the masked sound format: fixed texts, file names, index records and
 * the one-byte form of names. The expected values are spelled out as literals, so a change in the
 * layout shows here rather than only in a round trip. Encoding and decoding are also run one after
 * the other on one record.
 */
#include "assets/masked_format.h"

#include <gtest/gtest.h>

#include <string>

namespace tripfield {
namespace {

// Takes the length from the range, so padding spaces and NUL bytes survive into the comparison.
std::string Text(const auto& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(MaskedFormat, FixedTextsHaveTheirLayout) {
  // Three backslashes and 53 spaces make 56 bytes, the size of an ordinary index record.
  EXPECT_EQ(Text(EndRecord()), "\\\\\\" + std::string(53, ' '));
  ASSERT_EQ(MaskText.size(), 44u);
  EXPECT_EQ(MaskText.substr(42), "  ");
  for (char c : MaskText.substr(0, 42))
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << int(c);
}

TEST(MaskedFormat, MaskedFileNamesCountFrom1001WithoutPadding) {
  EXPECT_EQ(MaskedFileName(1), "1001.VXA");
  EXPECT_EQ(MaskedFileName(42), "1042.VXA");
  // The number is added to 1000, so file 9000 gets a fifth digit.
  EXPECT_EQ(MaskedFileName(9000), "10000.VXA");
}

TEST(MaskedFormat, BaseNameIsFilledOrCutToTwelveBytes) {
  struct Row {
    std::string baseName;
    std::string field;
  };
  const Row rows[] = {
      {"EXPLOSION", "EXPLOSION   "},
      {"WTIMETOCOMPLETE", "WTIMETOCOMPL"},
      {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {"", "            "},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Text(MakeBaseName(row.baseName)), row.field) << row.baseName;
}

TEST(MaskedFormat, RecordKeepsNameThenHeader) {
  IndexRecord record;
  record.BaseName = MakeBaseName("A");
  // Every header byte holds its own position, so a shifted or swapped byte would show.
  for (std::size_t i = 0; i < WaveHeaderSize; ++i)
    record.WaveHeader[i] = static_cast<char>(i);
  RecordBytes bytes = EncodeRecord(record);
  EXPECT_EQ(Text(bytes).substr(0, 12), "A           ");
  EXPECT_EQ(Text(bytes).substr(12), Text(record.WaveHeader));
  EXPECT_EQ(Text(DecodeRecord(bytes).WaveHeader), Text(record.WaveHeader));
}

TEST(MaskedFormat, EachCharacterOutsidePrintableAsciiBecomesOneByte) {
  struct Row {
    std::string name;
    std::string singleByte;
  };
  const Row rows[] = {
      {"wBoom 2.wav", "wBoom 2.wav"},
      {"caf\xC3\xA9.wav", "caf?.wav"},             // two-byte UTF-8
      {"\xE6\x97\xA5\xE6\x9C\xAC.wav", "??.wav"},  // three-byte UTF-8
      {"\xF0\x9F\x94\x8A.wav", "?.wav"},           // four-byte UTF-8
      {"\xFF\xC3.wav", "??.wav"},                  // not UTF-8: one '?' per byte
      {"end\xE6\x97", "end??"},                    // cut sequence at the end
      {"a\nb\x7F.wav", "a?b?.wav"},                // control characters
      {"\\\\\\.wav", "???.wav"},                   // could pass for the end record
  };
  for (const Row& row : rows)
    EXPECT_EQ(SingleByteName(row.name), row.singleByte) << row.name;
}

}  // namespace
}  // namespace tripfield
