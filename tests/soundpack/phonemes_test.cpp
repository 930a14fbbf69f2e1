// Each voice must read the built-in texts as meant: a number in digits must sound exactly as
// the same number written out in words. flite speaks the pack; espeak-ng speaks the same texts
// from the pack's list when speech-dispatcher reads them, and makes the pack with --engine espeak.

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/soundpack/default_table.h"
#include "tools/soundpack/speech_synth.h"
#include "tools/soundpack/text_table.h"

namespace tripfield {
namespace {

std::string NumberInWords(int n) {
  static constexpr std::array<std::string_view, 20> ones = {
      "zero",     "one",     "two",     "three",     "four",     "five",    "six",
      "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
      "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  static constexpr std::array<std::string_view, 10> tens = {
      "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
  if (n < 20) return std::string(ones[static_cast<std::size_t>(n)]);
  if (n < 100) {
    std::string words(tens[static_cast<std::size_t>(n / 10)]);
    return n % 10 == 0 ? words : words + " " + NumberInWords(n % 10);
  }
  std::string words = NumberInWords(n / 100) + " hundred";
  return n % 100 == 0 ? words : words + " and " + NumberInWords(n % 100);
}

// Every run of digits becomes its number in words, set apart from letters around it ("F5" is
// "F five").
std::string NumbersInWords(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      out.push_back(text[i++]);
      continue;
    }
    int n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
      n = n * 10 + (text[i] - '0');
    if (!out.empty() && std::isalpha(static_cast<unsigned char>(out.back()))) out.push_back(' ');
    out += NumberInWords(n);
    if (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) out.push_back(' ');
  }
  return out;
}

TEST(SoundPackPhonemesTest, EveryVoiceReadsTheBuiltInTextsAsMeant) {
  TextTableResult table = ParseTextTable(DefaultTextTable());
  ASSERT_TRUE(table.errors.empty());
  const std::vector<SpeechSettings> voices = {
      {},  // flite, the pack's own voice
      {SpeechEngine::Espeak, "en-us", {}, {}},
      {SpeechEngine::Espeak, "en", {}, {}},  // speech-dispatcher's English
  };
  for (const SpeechSettings& settings : voices) {
    Result<std::unique_ptr<SpeechSynth>> opened = SpeechSynth::Open(settings);
    ASSERT_TRUE(opened) << opened.reason();
    std::unique_ptr<SpeechSynth> voice = std::move(*opened);
    std::string misread;
    for (const TextEntry& entry : table.table.entries) {
      std::string asText = voice->Phonemes(entry.text);
      std::string asMeant = voice->Phonemes(NumbersInWords(entry.text));
      ASSERT_FALSE(asText.empty()) << entry.text;
      if (asText != asMeant) {
        misread +=
            "\n  " + entry.name + " \"" + entry.text + "\": " + asText + "\n    meant: " + asMeant;
      }
    }
    EXPECT_EQ(misread, "") << "voice \"" << ChooseVoice(settings)->voice << "\" misreads:";
  }
}

}  // namespace
}  // namespace tripfield
