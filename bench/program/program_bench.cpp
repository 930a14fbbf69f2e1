// The real program, timed from inside: the game on the real SDL window and OpenAL Soft, each
// wrapped so that every sound's start and every return from a wait are written down, and keys
// pushed into SDL's queue from a second thread. Prints one figure per line, "name value";
// bench/program/run reads them.
//
//   tripfield-program-bench [--launched-at-ns NS] [--keys N] [--steady-seconds S] [--periods P]
//                           [--pause-keys N]
//   tripfield-program-bench --first-sound MIX.wav
//   tripfield-program-bench --loudest-mix FOLDER | --user-tone FOLDER | --analyse MIX.wav
//   tripfield-program-bench --wake-floor SLEEP_US [--steady-seconds S]
//
// NS is the wall clock (CLOCK_REALTIME, nanoseconds) just before the program was started.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/program/first_sound.h"
#include "bench/program/key_latency.h"
#include "bench/program/loudest_mix.h"
#include "bench/program/mixer_monitor.h"
#include "bench/program/stats.h"
#include "bench/program/timing_device.h"
#include "bench/program/timing_platform.h"
#include "bench/program/wake_floor.h"
#include "game/program.h"
#include "platform/sdl/sdl_platform.h"
#include "sound/openal/openal_device.h"

namespace tripfield::bench {
namespace {

struct Options {
  std::optional<long long> launchedAtNs;
  int keys = 250;
  int steadySeconds = 60;
  int periods = 3;
  int pauseKeys = 20;
  std::string firstSoundOf;
  std::string loudestMixOf;        // a folder
  int loudestMusicVolume = -1800;  // the faded level; the player's loudest is 6 dB above
  std::string userToneIn;          // a folder
  std::string analyse;             // a mix
  int wakeFloorSleepUs = 0;
};

struct Results {
  std::optional<double> startToFirstSound;
  std::vector<KeyTiming> menuKeys;
  std::vector<KeyTiming> playKeys;
  std::vector<KeyTiming> afterPauseKeys;
  std::optional<MixerReport> mixer;
  std::vector<std::string> errors;
};

// The player's part, on its own thread: through the intro, keys at the menu, a new game, keys
// in the play loop, a long quiet stretch for the mixer, and the window closed.
void Drive(TimingDevice& device, KeyPusher& keys, const Options& options, Results& results) {
  using std::chrono::milliseconds;
  const SteadyClock::time_point start{};
  auto fail = [&](const std::string& why) { results.errors.push_back(why); };

  if (!device.Plays().WaitForPlay("song.wav", start, milliseconds(20000))) {
    fail("the music never started");
    return;
  }
  if (auto first = device.Plays().FirstPlay(); first && options.launchedAtNs) {
    const auto launched = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds(*options.launchedAtNs)));
    results.startToFirstSound = std::chrono::duration<double>(first->wall - launched).count();
  }
  const auto title = device.Plays().WaitForPlay("title.wav", start, milliseconds(10000));
  if (!title) {
    fail("the title never started");
    return;
  }
  keys.Push(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);  // skips the title
  if (!device.Plays().WaitForPlay("menu1.wav", title->steady, milliseconds(10000))) {
    fail("the menu never spoke");
    return;
  }
  std::this_thread::sleep_for(milliseconds(300));

  std::string error;
  // An even count ends on item 1, where Enter starts the small board.
  const int presses = options.keys + options.keys % 2;
  results.menuKeys = keys.PressRound(
      {{SDLK_DOWN, SDL_SCANCODE_DOWN, "menu2.wav"}, {SDLK_UP, SDL_SCANCODE_UP, "menu1.wav"}},
      presses, error);
  if (!error.empty()) return fail("menu: " + error);

  const auto begin =
      keys.Press({SDLK_RETURN, SDL_SCANCODE_RETURN, "wbegin.wav"}, milliseconds(3000));
  if (!begin) return fail("no new game after Enter");
  // The greeting is waited for; the first cell's announcement follows it.
  if (!device.Plays().WaitForPlay("unknown.wav", SteadyClock::now(), milliseconds(10000))) {
    return fail("the first cell was never announced");
  }
  std::this_thread::sleep_for(milliseconds(300));
  // Right and Left between the first two cells, both unknown on a new board.
  results.playKeys = keys.PressRound({{SDLK_RIGHT, SDL_SCANCODE_RIGHT, "unknown.wav"},
                                      {SDLK_LEFT, SDL_SCANCODE_LEFT, "unknown.wav"}},
                                     presses, error);
  if (!error.empty()) return fail("play loop: " + error);

  if (options.pauseKeys > 0) {
    // Music off and nothing spoken: the device rests between keys two seconds apart.
    keys.Push(SDLK_F4, SDL_SCANCODE_F4);
    std::this_thread::sleep_for(milliseconds(2000));
    keys.ProbePause(milliseconds(50));
    results.afterPauseKeys = keys.PressRound({{SDLK_RIGHT, SDL_SCANCODE_RIGHT, "unknown.wav"},
                                              {SDLK_LEFT, SDL_SCANCODE_LEFT, "unknown.wav"}},
                                             options.pauseKeys, error, {2000000, 2500000});
    if (!error.empty()) return fail("after a pause: " + error);
    keys.ProbePause(milliseconds(0));
    keys.Push(SDLK_F4, SDL_SCANCODE_F4);  // the music again, for the mixer's watch
    if (!device.Plays().WaitForPlay("song.wav", SteadyClock::now(), milliseconds(3000))) {
      return fail("F4 did not start the music again");
    }
  }

  if (options.steadySeconds > 0) {
    const Result<MixerReport> mixer =
        WatchMixer(std::chrono::seconds(options.steadySeconds), options.periods);
    if (mixer) {
      results.mixer = *mixer;
    } else {
      fail("mixer: " + mixer.reason());
    }
  }
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const char* value = argv[++i];
    if (name == "--launched-at-ns") {
      options.launchedAtNs = std::atoll(value);
    } else if (name == "--keys") {
      options.keys = std::atoi(value);
    } else if (name == "--steady-seconds") {
      options.steadySeconds = std::atoi(value);
    } else if (name == "--pause-keys") {
      options.pauseKeys = std::atoi(value);
    } else if (name == "--periods") {
      options.periods = std::atoi(value);
    } else if (name == "--first-sound") {
      options.firstSoundOf = value;
    } else if (name == "--loudest-mix") {
      options.loudestMixOf = value;
    } else if (name == "--music-volume") {
      options.loudestMusicVolume = std::atoi(value);
      if (options.loudestMusicVolume < -10000 || options.loudestMusicVolume > 0)
        return std::nullopt;
    } else if (name == "--user-tone") {
      options.userToneIn = value;
    } else if (name == "--analyse") {
      options.analyse = value;
    } else if (name == "--wake-floor") {
      options.wakeFloorSleepUs = std::atoi(value);
      if (options.wakeFloorSleepUs < 1) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (options.keys < 1) return std::nullopt;
  return options;
}

int FirstSound(const std::string& path) {
  const Result<double> seconds = FirstSoundSeconds(path);
  if (!seconds) {
    std::fprintf(stderr, "tripfield-program-bench: %s\n", seconds.reason().c_str());
    return 1;
  }
  std::printf("first_sound_in_mix_s %.6f\n", *seconds);
  return 0;
}

int PrintWakeFloor(const Options& options) {
  const WakeFloor floor = MeasureWakeFloor(std::chrono::microseconds(options.wakeFloorSleepUs),
                                           std::chrono::seconds(options.steadySeconds));
  std::printf("wake_floor_cpu %.3f\n", floor.cpuPercent);
  std::printf("wake_floor_wakeups %.0f\n", floor.wakeupsPerSecond);
  return 0;
}

int Run(const Options& options) {
  Result<std::unique_ptr<SdlPlatform>> created = SdlPlatform::Create();
  if (!created) {
    std::fprintf(stderr, "tripfield-program-bench: %s\n", created.reason().c_str());
    return 1;
  }
  const std::unique_ptr<SdlPlatform> platform = std::move(created).value();
  TimingPlatform timedPlatform(*platform);
  OpenAlDevice openAl;
  TimingDevice device(openAl);
  Program program(timedPlatform, device);
  KeyPusher keys(device.Plays(), &timedPlatform, SDL_GetWindowID(platform->Window()));

  Results results;
  std::thread player([&] {
    Drive(device, keys, options, results);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const int exitCode = program.Main();
  player.join();

  if (auto latency = device.LatencyAtOpen())
    std::printf("reported_latency_ms %.3f\n", *latency * 1e3);
  if (results.startToFirstSound) {
    std::printf("start_to_first_sound_ms %.3f\n", *results.startToFirstSound * 1e3);
  }
  const LoadTimes loads = device.Loads();
  std::printf("file_loads %ld\n", loads.count);
  if (loads.count > 0) {
    std::printf("file_load_mean_ms %.3f\n",
                loads.totalSeconds / static_cast<double>(loads.count) * 1e3);
    std::printf("file_load_max_ms %.3f\n", loads.maxSeconds * 1e3);
  }
  PrintKeys("menu_key_to_source", results.menuKeys);
  PrintKeys("play_key_to_source", results.playKeys);
  PrintKeys("pause_key_to_source", results.afterPauseKeys);
  if (const auto& m = results.mixer) {
    std::printf("mixer_frequency %.0f\n", m->frequency);
    std::printf("mixer_period_ms %.3f\n", m->periodMs);
    std::printf("mixer_mixes %ld\n", m->mixes);
    std::printf("mixer_late_p99_ms %.3f\n", m->lateP99Ms);
    std::printf("mixer_late_max_ms %.3f\n", m->lateMaxMs);
    std::printf("mixer_slack_ms %.3f\n", m->slackMs);
    std::printf("mixer_late_beyond_slack %ld\n", m->lateBeyondSlack);
  }
  for (const std::string& e : results.errors)
    std::fprintf(stderr, "tripfield-program-bench: %s\n", e.c_str());
  return exitCode != 0 || !results.errors.empty() ? 1 : 0;
}

}  // namespace
}  // namespace tripfield::bench

int main(int argc, char** argv) {
  const auto options = tripfield::bench::ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: tripfield-program-bench [--launched-at-ns NS] [--keys N] "
                 "[--steady-seconds S] [--periods P] [--pause-keys N] | --first-sound MIX.wav | "
                 "--loudest-mix FOLDER [--music-volume CENTIBELS] | "
                 "--user-tone FOLDER | --analyse MIX.wav | --wake-floor SLEEP_US\n");
    return 2;
  }
  if (!options->firstSoundOf.empty()) return tripfield::bench::FirstSound(options->firstSoundOf);
  if (!options->loudestMixOf.empty())
    return tripfield::bench::PlayLoudestMix(options->loudestMixOf, options->loudestMusicVolume);
  if (!options->userToneIn.empty()) return tripfield::bench::PlayUserTone(options->userToneIn);
  if (!options->analyse.empty()) return tripfield::bench::AnalyseMix(options->analyse);
  if (options->wakeFloorSleepUs > 0) return tripfield::bench::PrintWakeFloor(*options);
  return tripfield::bench::Run(*options);
}
