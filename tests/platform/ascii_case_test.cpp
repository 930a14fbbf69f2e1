/*
 * Pins down case folding that changes the bytes A-Z and a-z alone, whatever the encoding of the
 * text, in the two conversions and in the comparison that ignores case.
 */
#include "platform/ascii_case.h"

#include <gtest/gtest.h>

namespace tripfield {
namespace {

TEST(AsciiCase, FoldsAsciiLettersAndNothingElse) {
  const struct {
    std::string text;
    std::string lower;
    std::string upper;
  } cases[] = {
      {"Menu1.WAV", "menu1.wav", "MENU1.WAV"},
      {"wUnknown.wav", "wunknown.wav", "WUNKNOWN.WAV"},
      {"@[`{09 _-.", "@[`{09 _-.", "@[`{09 _-."},                 // the neighbours of A-Z, a-z
      {"caf\xC3\xA9.wav", "caf\xC3\xA9.wav", "CAF\xC3\xA9.WAV"},  // UTF-8 é unchanged
      {"\xC9t\xE9", "\xC9t\xE9", "\xC9T\xE9"},                    // Latin-1 É and é unchanged
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsciiLowercase(c.text), c.lower) << c.text;
    EXPECT_EQ(AsciiUppercase(c.text), c.upper) << c.text;
    EXPECT_TRUE(EqualsIgnoringAsciiCase(c.lower, c.upper)) << c.text;
    EXPECT_TRUE(EqualsIgnoringAsciiCase(c.text, c.upper)) << c.text;
  }
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC9", "\xE9"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("menu1.wav", "menu1.wa"));
  // "[" is 0x5B and "{" is 0x7B: they differ by 0x20 just as "A" and "a" do, so a comparison that
  // merely masks that bit would fail here.
  EXPECT_FALSE(EqualsIgnoringAsciiCase("menu[.wav", "menu{.wav"));
  // Compiles only while the comparison stays usable in constant expressions.
  static_assert(EqualsIgnoringAsciiCase("SONG.wav", "song.WAV"));
}

}  // namespace
}  // namespace tripfield
