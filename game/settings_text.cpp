/*
 * Turns PlayerSettings into the text of the settings file and back. Both directions walk
 * ForEachSetting, which hands each field over with its permitted values, either a word table or a
 * Volumes range; the type of those values picks the Text or Value overload that converts it. A new
 * setting therefore needs one line in that list, plus a table if its words are new.
 */
#include "game/settings_text.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <vector>

#include "platform/text_lines.h"

namespace tripfield {

namespace {

template <typename T>
struct Word {
  std::string_view text;
  T value;
};

constexpr Word<bool> OnOff[] = {{"on", true}, {"off", false}};
constexpr Word<bool> Styles[] = {{"words", true}, {"sounds", false}};
constexpr Word<SpeechRate> Rates[] = {
    {"normal", SpeechRate::Normal}, {"fast", SpeechRate::Fast}, {"fastest", SpeechRate::Fastest}};
constexpr Word<QuickClearing> Clearings[] = {{"off", QuickClearing::Off},
                                             {"quarter", QuickClearing::Quarter},
                                             {"count", QuickClearing::CountOnly}};
constexpr Word<SpeechSource> Sources[] = {{"recordings", SpeechSource::Recordings},
                                          {"dispatcher", SpeechSource::Dispatcher}};

// A volume: decibels from the game's own level in steps of 3, or "silent" below the quietest.
struct Volumes {
  // Both limits count steps, not decibels: -8 stands for -24 dB.
  int quietest;
  int loudest;
  bool silentBelow;
};

template <typename T, std::size_t N>
std::string Text(const T& value, std::span<const Word<T>, N> words) {
  for (const Word<T>& word : words) {
    if (word.value == value) return std::string(word.text);
  }
  // A value missing from the table is written as its first word, so the file stays readable; the
  // table must not be empty.
  return std::string(words.front().text);
}

template <typename T, std::size_t N>
std::optional<T> Value(std::string_view text, std::span<const Word<T>, N> words) {
  for (const Word<T>& word : words) {
    if (word.text == text) return word.value;
  }
  return std::nullopt;
}

std::string Text(int step, Volumes range) {
  // Tested before the clamp, which would otherwise turn silence into the quietest audible level.
  if (range.silentBelow && step < range.quietest) return "silent";
  return std::to_string(std::clamp(step, range.quietest, range.loudest) * 3);
}

std::optional<int> Value(std::string_view text, Volumes range) {
  // Silence is the step just below the range, which Text writes as "silent" again.
  if (range.silentBelow && text == "silent") return range.quietest - 1;
  // from_chars takes no "+", so "+6" is read as 6, giving step 2.
  if (text.starts_with('+')) text.remove_prefix(1);
  int decibels = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), decibels);
  // Empty text, trailing characters, a number too large for int and one between steps, such as 7,
  // are all refused, not rounded.
  if (error != std::errc{} || end != text.data() + text.size() || decibels % 3 != 0)
    return std::nullopt;
  const int step = decibels / 3;
  if (step < range.quietest || step > range.loudest) return std::nullopt;
  return step;
}

// Every line of the file, in the order it is written: the writer and the reader walk this one
// list. `visit` gets the name, the field of `settings` and the values it may take.
template <typename Settings, typename Visit>
void ForEachSetting(Settings& settings, Visit&& visit) {
  // These names are the file format: after a rename, a file holding the old name is refused as a
  // whole.
  visit("style", settings.WordMode, std::span(Styles));
  visit("music", settings.Music, std::span(OnOff));
  visit("spatial_sound", settings.SpatialSound, std::span(OnOff));
  visit("speed", settings.Rate, std::span(Rates));
  visit("music_volume", settings.MusicStep, Volumes{MusicQuietestStep, MusicLoudestStep, true});
  visit("sound_volume", settings.SoundStep, Volumes{SoundQuietestStep, SoundLoudestStep, false});
  visit("no_guess", settings.NoGuessBoards, std::span(OnOff));
  visit("quick_clearing", settings.Clearing, std::span(Clearings));
  visit("speech", settings.Speech, std::span(Sources));
}

// Each line needs its "#", or ParseSettings would refuse the file. The ranges are typed by hand
// and must follow the volume constants.
constexpr std::string_view Heading =
    "# Orlo Tripfield's settings. The game writes this file when you change a setting and reads\n"
    "# it at start; delete it to have the usual settings back. Volumes are in decibels from the\n"
    "# game's own levels, in steps of 3: music -24 to 6 or silent, sound (speech and effects)\n"
    "# -24 to 0.\n";

std::string_view Trimmed(std::string_view text) {
  // "\r" counts as blank, so files with CR LF line ends read the same.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

// A piece of the file fit for a one-line message: short, and printable whatever it held.
std::string Shown(std::string_view text) {
  constexpr std::size_t Longest = 32;
  std::string shown;
  for (char c : text.substr(0, Longest))
    shown += c >= ' ' && c <= '~' ? c : '?';
  if (text.size() > Longest) shown += "...";
  return shown;
}

}  // namespace

std::string FormatSettings(const PlayerSettings& settings) {
  std::string text(Heading);
  ForEachSetting(settings, [&](std::string_view name, const auto& field, auto values) {
    text += std::string(name) + " = " + Text(field, values) + "\n";
  });
  return text;
}

Result<PlayerSettings> ParseSettings(std::string_view text) {
  if (text.size() > SettingsMaxBytes) return Failure{"longer than any settings file"};
  // Starts from the defaults, which a setting not named in the text keeps.
  PlayerSettings settings;
  // Holds views into `text`, and only names already accepted, so it never outgrows the list of
  // settings.
  std::vector<std::string_view> seen;
  // An empty answer accepts the line; anything else says what is wrong with it.
  const Result<void> read = ForEachLine(text, [&](std::string_view whole) -> std::string {
    const std::string_view line = Trimmed(whole);
    if (line.empty() || line.front() == '#') return {};
    // The first "=" splits the line; a later one belongs to the value.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "no \"name = value\"";
    const std::string_view name = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (std::find(seen.begin(), seen.end(), name) != seen.end())
      return "\"" + Shown(name) + "\" is given twice";
    bool known = false;
    bool taken = false;
    // The fields differ in type, so the name is compared against each in turn instead of being
    // looked up in a table.
    ForEachSetting(settings, [&](std::string_view field, auto& target, auto values) {
      if (field != name) return;
      known = true;
      if (const auto parsed = Value(value, values)) {
        target = *parsed;
        taken = true;
      }
    });
    if (!known) return "no setting is called \"" + Shown(name) + "\"";
    if (!taken) return "\"" + Shown(name) + "\" cannot be \"" + Shown(value) + "\"";
    seen.push_back(name);
    return {};
  });
  // Lines before the bad one have already changed `settings`; returning the failure drops them, so
  // no half-read settings get out.
  if (!read) return Failure{read.reason()};
  return settings;
}

}  // namespace tripfield
