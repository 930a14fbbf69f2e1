// tripfield-speech-music-ratio PACK_FOLDER [--words] [--quiet]
//
// How far the speech stands above the music in the game's own mix. The real game runs on a
// virtual clock with the pack of PACK_FOLDER, mixing through OpenAL Soft's loopback device, and
// a fixed round of keys takes it through the title, the menu, the sound legend and a game. It
// runs twice, the same to the frame: once with only the music heard, once with only the speech.
// For each stage: the BS.1770 loudness of the speech over its words and of the music over the
// same frames, their difference, and the word heard least above the music (each word's own
// loudness, ungated, over the music's in its frames). --words lists every word so measured;
// --quiet prints the summary line only.

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "assets/pack_texts.h"
#include "bench/mix/clocked_mix.h"
#include "bench/mix/mix_loudness.h"
#include "game/program.h"
#include "platform/ascii_case.h"
#include "platform/key_codes.h"
#include "platform/simulated/simulated_platform.h"
#include "speech/sound_files.h"

namespace tripfield::bench {

namespace {

constexpr int Rate = 22050;             // the rate the game's alsoft.conf mixes at
constexpr double PauseBeforeKey = 0.4;  // seconds of quiet before the next key, as a listener
constexpr double LongestRun = 900.0;    // virtual seconds: a stage that never ends is cut here

struct Step {
  std::int16_t key;
  const char* stage;  // where the speech that the key brings belongs
};

// Every menu item, the legend's entries, a game's greeting, a reveal, moves, the status, the
// cell report, the neighbour count and the quit question, then the menu's exit.
const std::vector<Step> Round = {
    {vk::Down, "menu"},        {vk::Down, "menu"},        {vk::Down, "menu"},
    {vk::Down, "menu"},        {vk::Up, "menu"},          {vk::Enter, "legend"},
    {vk::Down, "legend"},      {vk::Down, "legend"},      {vk::Down, "legend"},
    {vk::Down, "legend"},      {vk::Down, "legend"},      {vk::Escape, "menu"},
    {vk::Enter, "play"},       {vk::Enter, "play"},       {vk::Down, "play"},
    {vk::Right, "play"},       {vk::Right, "play"},       {vk::Function(1), "play"},
    {vk::Letter('A'), "play"}, {vk::Letter('X'), "play"}, {vk::Letter('Q'), "play"},
    {vk::Letter('Y'), "play"}, {vk::Down, "menu"},        {vk::Down, "menu"},
    {vk::Down, "menu"},        {vk::Down, "menu"},        {vk::Enter, "menu"},
};
const std::vector<std::string_view> Stages = {"title", "menu", "play", "legend"};

std::set<std::string> SpokenFiles(const std::string& folder) {
  std::ifstream in(folder + "/" + std::string(PackTextsFileName), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  std::set<std::string> names;
  for (const PackText& text : ParsePackTexts(content.str()))
    names.insert(AsciiLowercase(text.name));
  return names;
}

struct Heard {
  std::vector<float> mix;
  std::vector<Utterance> utterances;
  std::vector<std::string> messages;
};

// One run of the round with only `audible` heard.
Heard Play(const std::string& folder, const std::set<std::string>& spoken, SoundKind audible) {
  std::unique_ptr<OpenAlDevice> loopback = OpenAlDevice::CreateLoopback(Rate);
  if (!loopback) return {};
  VirtualClock clock;
  SimulatedPlatform platform(clock);
  platform.SetExecutableFolder(folder);
  platform.SetIdleLimit(1e12);
  platform.CloseWindowAt(clock.Now() + LongestRun);
  // Short waits, so that the next key follows the end of the speech closely.
  platform.SetWakeSource([&clock] { return clock.Now() + 0.02; });
  auto kindOf = [&spoken](const std::string& file) {
    if (SameSoundFileName(file, SongSound)) return SoundKind::Music;
    return spoken.contains(AsciiLowercase(file)) ? SoundKind::Speech : SoundKind::Effect;
  };
  ClockedMix mix(*loopback, Rate, clock, kindOf, {audible});
  mix.SetStage("menu");
  std::size_t next = 0;
  platform.OnPump([&](int) {
    if (next < Round.size() && mix.QuietSeconds() >= PauseBeforeKey) {
      mix.SetStage(Round[next].stage);
      platform.PressKey(Round[next].key);
      ++next;
    }
  });
  Program program(platform, mix);
  program.Main();
  Heard heard{mix.Mix(), mix.Utterances(), {}};
  for (const SimulatedPlatform::MessageRecord& m : platform.Messages())
    heard.messages.push_back(m.caption + ": " + m.text);
  if (next < Round.size()) heard.messages.push_back("the round stopped before its last key");
  return heard;
}

std::string StageOf(const Utterance& u) {
  if (SameSoundFileName(u.file, TitleSound)) return "title";
  for (std::string_view item : MenuItemSounds)
    if (SameSoundFileName(u.file, item)) return "menu";
  return u.stage;
}

std::string Volumes(const std::vector<const Utterance*>& words) {
  std::int32_t low = 0;
  std::int32_t high = -10000;
  for (const Utterance* u : words) {
    low = std::min(low, u->musicVolume);
    high = std::max(high, u->musicVolume);
  }
  char text[32];
  if (low == high)
    std::snprintf(text, sizeof text, "%.1f", low / 100.0);
  else
    std::snprintf(text, sizeof text, "%.1f..%.1f", low / 100.0, high / 100.0);
  return text;
}

int Measure(const std::string& folder, bool listWords, bool quiet) {
  const std::set<std::string> spoken = SpokenFiles(folder);
  if (spoken.empty()) {
    std::fprintf(stderr, "tripfield-speech-music-ratio: no %s in %s\n",
                 std::string(PackTextsFileName).c_str(), folder.c_str());
    return 1;
  }
  const Heard music = Play(folder, spoken, SoundKind::Music);
  const Heard speech = Play(folder, spoken, SoundKind::Speech);
  if (music.mix.empty() || speech.mix.empty()) {
    std::fprintf(stderr, "tripfield-speech-music-ratio: no OpenAL Soft loopback device\n");
    return 1;
  }
  for (const std::string& m : speech.messages)
    std::fprintf(stderr, "tripfield-speech-music-ratio: %s\n", m.c_str());
  bool same = music.utterances.size() == speech.utterances.size();
  for (std::size_t i = 0; same && i < music.utterances.size(); ++i)
    same = music.utterances[i].begin == speech.utterances[i].begin &&
           music.utterances[i].end == speech.utterances[i].end;
  if (!same) {
    std::fprintf(stderr, "tripfield-speech-music-ratio: the two runs went apart\n");
    return 1;
  }

  if (!quiet) {
    std::printf("%-7s %9s %6s %12s %11s %9s  %s\n", "stage", "music dB", "words", "speech LUFS",
                "music LUFS", "ratio dB", "lowest word, dB over the music");
  }
  std::string wordLines;
  std::ostringstream summary;
  summary.precision(1);
  summary << std::fixed << "speech over music in the game's mix (BS.1770, dB):";
  for (std::string_view stage : Stages) {
    std::vector<const Utterance*> words;
    std::vector<Span> spans;
    for (const Utterance& u : speech.utterances) {
      if (StageOf(u) != stage || u.end <= u.begin) continue;
      words.push_back(&u);
      spans.push_back({u.begin, u.end});
    }
    if (words.empty()) {
      summary << " " << stage << " none;";
      continue;
    }
    const double speechLufs = IntegratedLufs(speech.mix, Rate, spans);
    const double musicLufs = IntegratedLufs(music.mix, Rate, spans);
    const Utterance* lowest = nullptr;
    double lowestRatio = 1e9;
    for (const Utterance* u : words) {
      const Span span{u->begin, u->end};
      const double ratio = SpanLufs(speech.mix, Rate, span) - SpanLufs(music.mix, Rate, span);
      if (ratio < lowestRatio) {
        lowestRatio = ratio;
        lowest = u;
      }
    }
    const double ratio = speechLufs - musicLufs;
    for (const Utterance* u : listWords ? words : std::vector<const Utterance*>{}) {
      const Span span{u->begin, u->end};
      char line[160];
      std::snprintf(line, sizeof line, "%-7s %7.2f s  %-20s music %6.1f dB  %5.1f dB over it\n",
                    std::string(stage).c_str(), double(u->begin) / Rate, u->file.c_str(),
                    u->musicVolume / 100.0,
                    SpanLufs(speech.mix, Rate, span) - SpanLufs(music.mix, Rate, span));
      wordLines += line;
    }
    if (!quiet) {
      std::printf("%-7s %9s %6zu %12.2f %11.2f %9.1f  %s %.1f\n", std::string(stage).c_str(),
                  Volumes(words).c_str(), words.size(), speechLufs, musicLufs, ratio,
                  lowest->file.c_str(), lowestRatio);
    }
    summary << " " << stage << " " << ratio << " (lowest word " << lowestRatio << ")"
            << (stage == Stages.back() ? "" : ";");
  }
  if (!wordLines.empty()) std::printf("\n%s\n", wordLines.c_str());
  std::printf("%s\n", summary.str().c_str());
  return 0;
}

}  // namespace

}  // namespace tripfield::bench

int main(int argc, char** argv) {
  std::string folder;
  bool quiet = false;
  bool listWords = false;
  bool understood = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--quiet")
      quiet = true;
    else if (arg == "--words")
      listWords = true;
    else if (folder.empty() && !arg.starts_with("--"))
      folder = arg;
    else
      understood = false;
  }
  if (folder.empty() || !understood) {
    std::fprintf(stderr, "usage: tripfield-speech-music-ratio PACK_FOLDER [--words] [--quiet]\n");
    return 2;
  }
  return tripfield::bench::Measure(folder, listWords, quiet);
}
