// Writes the small seed corpora of the fuzz targets: fuzz_seeds <corpus folder>. Each seed is a
// valid input or a near miss of one, so that fuzzing starts deep inside each format.

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "assets/encoder.h"
#include "assets/masked_format.h"
#include "fuzz/fuzz_folder.h"
#include "game/records_file.h"
#include "game/saved_game.h"
#include "game/settings_text.h"
#include "platform/simulated/simulated_platform.h"
#include "tests/support/fresh_saved_game.h"
#include "tests/support/wave_writer.h"

namespace tripfield::fuzz {
namespace {

namespace fs = std::filesystem;

// Any cell code and about one mine in five.
SavedGame NewGame(std::int16_t rows, std::int16_t cols, std::uint32_t seed) {
  SavedGame game = testing::FreshSavedGame(rows, cols);
  // A fixed seed gives the same board on every run, so the corpus is reproducible.
  std::mt19937 random(seed);
  // Cells count from 1: row 0 and column 0 keep what FreshSavedGame put there. The codes drawn are
  // 0..12.
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      game.Board[std::size_t(r)][std::size_t(c)] = static_cast<std::int16_t>(random() % 13);
      game.MineMap[std::size_t(r)][std::size_t(c)] = static_cast<std::int16_t>(random() % 5 == 0);
    }
  }
  return game;
}

void SavedGameSeeds(const fs::path& folder) {
  SavedGame small = NewGame(8, 8, 1);
  small.CursorRow = 3;
  small.CursorCol = 5;
  small.FlagsLeft = 9;
  small.AnnounceRow = 3;
  small.AnnounceCol = 5;
  small.StartTime = 754.5f;
  SavedGame medium = NewGame(11, 15, 2);
  medium.FlagsLeft = -2;
  medium.StartTime = 0.25f;
  SavedGame large = NewGame(11, 39, 3);
  large.CursorRow = 11;
  large.CursorCol = 39;
  // One past the last row and column of this 11 by 39 board, while the cursor sits exactly on the
  // last cell.
  large.AnnounceRow = 12;
  large.AnnounceCol = 40;
  large.StartTime = 86399.99f;
  // Kept because two near misses are made from it below: one cut in half, one with its line ends
  // changed.
  const std::string text = FormatSavedGame(small);
  WriteBytes(folder / "small", text);
  WriteBytes(folder / "medium", FormatSavedGame(medium));
  WriteBytes(folder / "large", FormatSavedGame(large));
  WriteBytes(folder / "one-cell", FormatSavedGame(NewGame(1, 1, 4)));
  WriteBytes(folder / "cut-short", text.substr(0, text.size() / 2));
  // The same game with every carriage return dropped, so that its lines end in a bare line feed.
  std::string lineFeeds;
  for (char c : text) {
    if (c != '\r') lineFeeds += c;
  }
  WriteBytes(folder / "line-feeds", lineFeeds);
}

void WaveSeeds(const fs::path& folder) {
  // The tones are written here first, so that no stray tone.wav lands in the corpus, where it
  // would count as a seed.
  const FuzzFolder scratch("tripfield-seeds");
  const std::vector<std::pair<std::string, testing::ToneSpec>> tones = {
      {"u8-mono", {.seconds = 0.01, .sampleRate = 8000, .channels = 1, .bitsPerSample = 8}},
      {"s16-stereo", {.seconds = 0.005, .sampleRate = 22050, .channels = 2, .bitsPerSample = 16}},
      {"s24-mono", {.seconds = 0.005, .sampleRate = 11025, .channels = 1, .bitsPerSample = 24}},
      {"float-stereo", {.seconds = 0.004, .sampleRate = 8000, .channels = 2, .bitsPerSample = 32}},
  };
  for (const auto& [name, spec] : tones) {
    testing::WriteTone(scratch.Path() / "tone.wav", spec);
    const std::string bytes = ReadBytes(scratch.Path() / "tone.wav");
    WriteBytes(folder / name, bytes);
    // A 16-bit stereo frame is 4 bytes, so cutting 7 takes one whole frame and 3 bytes of another:
    // the sound ends in the middle of a frame and before the length its header gives.
    if (name == "s16-stereo") WriteBytes(folder / "cut-short", bytes.substr(0, bytes.size() - 7));
  }
  // 44 bytes is the length of a plain PCM wave header, so the header announces samples that do not
  // follow. It reads back the u8-mono seed, so it must come after the loop.
  WriteBytes(folder / "header-only", ReadBytes(folder / "u8-mono").substr(0, 44));
}

void PlaySoundSeeds(const fs::path& folder) {
  // FuzzedDataProvider takes numbers from the end and names from the front.
  std::mt19937 random(7);
  // Each front ends in a single backslash. ConsumeRandomLengthString stops at a backslash followed
  // by any other character, so the name ends there unless the first random byte happens to be a
  // backslash too.
  const std::vector<std::string> fronts = {"ping*3.wav\\", "EDGE.WAV/2\\", "song.wav\\",
                                           "ping*12.wav\\", "*7nm.wav\\"};
  int n = 0;
  for (const std::string& front : fronts) {
    std::string bytes = front;
    // The fuzzer spends these from the end backwards, on the choice of operation and its numbers,
    // so one seed makes several calls.
    for (int i = 0; i < 96; ++i)
      bytes += static_cast<char>(random() & 0xFF);
    WriteBytes(folder / ("calls-" + std::to_string(++n)), bytes);
  }
}

// Builds its seeds from a real encoder run: two small tones are masked in a scratch pack, then the
// index and the masked files are joined into one input.
void RestoreSeeds(const fs::path& folder) {
  const FuzzFolder pack("tripfield-seeds-pack");
  testing::WriteTone(pack.Path() / "edge.wav", {.seconds = 0.003, .sampleRate = 8000});
  testing::WriteTone(pack.Path() / "wtimetocomplete.wav",
                     {.seconds = 0.002, .sampleRate = 8000, .bitsPerSample = 8});
  VirtualClock clock;
  SimulatedPlatform platform(clock);
  const EncodeReport report = EncodeWaveFiles(pack.AppPath(), platform);
  // Stops here rather than write seeds from a half-masked pack, which would no longer be near a
  // valid input.
  if (!report.Complete()) Fail("the encoder did not mask the seed pack");

  std::string input = ReadBytes(pack.Path() / "SF.dm");
  // Must be cut before the loop below, while the input still holds nothing but the index.
  WriteBytes(folder / "no-files", input.substr(input.size() - 56));
  // Masked files are numbered from 1. Each follows a line of five equals signs, so two files give
  // index, line, file 1, line, file 2.
  for (std::size_t k = 1; k <= report.files.size(); ++k)
    input += "=====\n" + ReadBytes(pack.Path() / MaskedFileName(static_cast<int>(k)));
  WriteBytes(folder / "two-files", input);
  WriteBytes(folder / "cut-index", input.substr(20));
}

void RecordsSeeds(const fs::path& folder) {
  Records records;
  // Two equal times of 125 seconds with different dates give the format a tie to keep in order.
  // Boards[1] is left at its defaults, between two filled ones.
  records.Boards[0] = {.Won = 12,
                       .Lost = 30,
                       .HelpedWon = 2,
                       .HelpedLost = 1,
                       .Best = {{125, "2026-12-19"}, {125, "2026-12-20"}, {301, "2025-01-02"}}};
  // Takes the edges of the ranges: a count at its maximum and a best time of 0 seconds.
  records.Boards[2] = {.Won = 1, .Lost = RecordsMaxCount, .Best = {{0, "2026-02-28"}}};
  const std::string text = FormatRecords(records);
  WriteBytes(folder / "history", text);
  WriteBytes(folder / "none", FormatRecords(Records{}));
  // What a person's editor might leave: a comment, a leading tab, mixed line ends, a blank last
  // line, and best times out of order, 90 before 20.
  WriteBytes(folder / "hand-edited",
             "# mine\r\n\tsmall won 3\r\nsmall best 90 2026-03-01\n"
             "small best 20 2026-03-02\n\n");
  WriteBytes(folder / "cut-short", text.substr(0, text.size() / 2));
}

}  // namespace
}  // namespace tripfield::fuzz

namespace tripfield::fuzz {
namespace {

void SettingsSeeds(const fs::path& folder) {
  WriteBytes(folder / "defaults", FormatSettings({}));
  const std::string chosen = FormatSettings({.WordMode = true,
                                             .Music = false,
                                             .Rate = SpeechRate::Fastest,
                                             .MusicStep = MusicSilentStep,
                                             .SoundStep = SoundQuietestStep,
                                             .Clearing = QuickClearing::CountOnly,
                                             .Speech = SpeechSource::Dispatcher});
  WriteBytes(folder / "chosen", chosen);
  // Covers loose spelling: a comment, leading spaces, an equals sign with and without spaces
  // around it, a plus sign, a blank line and mixed line ends.
  WriteBytes(folder / "edited", "# mine\r\n  music_volume=+6\r\n\nspeed = fast\n");
  WriteBytes(folder / "out-of-range", "sound_volume = 3\n");
  WriteBytes(folder / "cut-short", chosen.substr(0, chosen.size() / 2));
}

}  // namespace
}  // namespace tripfield::fuzz

int main(int argc, char** argv) {
  using namespace tripfield::fuzz;
  // Exactly one argument is taken; anything else prints the usage and exits with 2 before a file
  // is touched.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
    return 2;
  }
  const std::filesystem::path corpus = argv[1];
  const std::vector<std::pair<std::string, void (*)(const std::filesystem::path&)>> targets = {
      {"fuzz_saved_game", SavedGameSeeds}, {"fuzz_settings", SettingsSeeds},
      {"fuzz_open_sound", WaveSeeds},      {"fuzz_play_sound", PlaySoundSeeds},
      {"fuzz_restore", RestoreSeeds},      {"fuzz_saved_game", SavedGameSeeds},
      {"fuzz_open_sound", WaveSeeds},      {"fuzz_play_sound", PlaySoundSeeds},
      {"fuzz_restore", RestoreSeeds},      {"fuzz_records", RecordsSeeds},
  };
  for (const auto& [name, write] : targets) {
    // Must come before the writer runs, since opening a file for writing does not create its
    // folder. A folder that already exists is no error, so the program can be run again over an
    // old corpus.
    std::filesystem::create_directories(corpus / name);
    write(corpus / name);
  }
  return 0;
}
