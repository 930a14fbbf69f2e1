// Key to the start of speech through speech-dispatcher, measured as bench/program measures the
// recordings: the real program on the real SDL window, keys pushed into SDL's queue from a
// second thread, and the speech-dispatcher device in front of the timing device. Each key's
// answer is spoken by a private daemon (timed to its BEGIN event as the program receives it)
// or played from its file (to the source playing, then to its first mix), the path drawn at
// random key by key, so that both are measured under the same load. Prints one figure per
// line, "name value"; bench/speechd/run reads them.
//
//   tripfield-speechd-bench [--module espeak-ng|recorder] [--output pulse|libao]
//                           [--keys N] [--play-keys M]
//
// N keys at the menu (Down and Up, each item a spoken line) and M in the play loop (Right and
// Left between two unknown cells in the word style, each answered by the word "unknown"). The
// daemon's audio goes to the null sink of a private PulseAudio server, in real time as to a
// sound card, or to libao's null output, which takes it as fast as it comes.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/program/key_latency.h"
#include "bench/program/timing_device.h"
#include "bench/program/timing_platform.h"
#include "bench/speechd/switched_speechd_device.h"
#include "game/program.h"
#include "platform/sdl/sdl_platform.h"
#include "sound/openal/openal_device.h"
#include "tests/speechd/speechd_daemon.h"

namespace tripfield::bench {
namespace {

using std::chrono::milliseconds;
using testing::SpeechdDaemon;

struct Options {
  SpeechdDaemon::Module module = SpeechdDaemon::Module::EspeakNg;
  SpeechdDaemon::Output output = SpeechdDaemon::Output::PacedNull;
  int keys = 200;
  int playKeys = 32;
};

// Which path answers each of `count` keys: about half each, in no order the game could follow.
std::vector<bool> DrawPaths(int count) {
  std::mt19937 random(2718);
  std::bernoulli_distribution spoken(0.5);
  std::vector<bool> paths;
  for (int i = 0; i < count; ++i)
    paths.push_back(spoken(random));
  return paths;
}

struct Results {
  std::vector<KeyTiming> menuRecording;          // after a recorded item: nothing to cancel
  std::vector<KeyTiming> menuSpeechAfterFile;    // after a recorded item: the daemon says nothing
  std::vector<KeyTiming> menuSpeechAfterSpeech;  // after a spoken item, still being said
  std::vector<KeyTiming> playRecording;
  std::vector<KeyTiming> playSpeech;
  std::vector<std::string> errors;
};

// A menu move cancels the item before it, so each key is counted by its path and the one
// before. A recorded key after a spoken one pays for cancelling that speech, which a game
// without the option never does: it is not counted.
void SortMenu(const std::vector<KeyTiming>& timings, const std::vector<bool>& spoken,
              Results& results) {
  for (std::size_t i = 1; i < timings.size(); ++i) {
    if (spoken[i]) {
      (spoken[i - 1] ? results.menuSpeechAfterSpeech : results.menuSpeechAfterFile)
          .push_back(timings[i]);
    } else if (!spoken[i - 1]) {
      results.menuRecording.push_back(timings[i]);
    }
  }
}

// A desktop's daemon has spoken and been interrupted long before the game starts; the first
// cancel, which sets up its audio stream, takes over a second.
void WarmUp(SpeechdVoice& voice) {
  const auto said = voice.Say("Orlo Tripfield, ready to play.");
  if (!said) return;
  std::this_thread::sleep_for(milliseconds(300));
  voice.CancelAll();
  const auto deadline = SteadyClock::now() + milliseconds(5000);
  while (!voice.Finished(*said) && SteadyClock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(5));
}

void Drive(TimingDevice& device, SwitchedSpeechdDevice& speech, TimingPlatform& platform,
           KeyPusher& keys, const Options& options, Results& results) {
  auto fail = [&](const std::string& why) { results.errors.push_back(why); };
  const auto title = device.Plays().WaitForPlay("title.wav", {}, milliseconds(20000));
  if (!title) return fail("the title never started");
  keys.Push(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  if (!device.Plays().WaitForPlay("menu1.wav", title->steady, milliseconds(10000)))
    return fail("the menu never spoke");
  WarmUp(speech.Voice());
  std::this_thread::sleep_for(milliseconds(300));

  // An even count ends on item 1, where Enter starts the small board.
  const int presses = options.keys + options.keys % 2;
  const std::vector<bool> menuPaths = DrawPaths(presses);
  std::string error;
  const std::vector<KeyTiming> menu = keys.PressRound(
      {{SDLK_DOWN, SDL_SCANCODE_DOWN, "menu2.wav"}, {SDLK_UP, SDL_SCANCODE_UP, "menu1.wav"}},
      presses, error, {20000, 60000},
      [&](int key) { speech.Speak(menuPaths[static_cast<std::size_t>(key)]); });
  SortMenu(menu, menuPaths, results);
  if (!error.empty()) return fail("menu: " + error);

  speech.Speak(false);
  if (!keys.Press({SDLK_RETURN, SDL_SCANCODE_RETURN, "wbegin.wav"}, milliseconds(3000)))
    return fail("no new game after Enter");
  if (!device.Plays().WaitForPlay("unknown.wav", SteadyClock::now(), milliseconds(10000)))
    return fail("the first cell was never announced");
  std::this_thread::sleep_for(milliseconds(300));
  if (!keys.Press({SDLK_F2, SDL_SCANCODE_F2, "wunknown.wav"}, milliseconds(3000)))
    return fail("F2 did not switch to the word style");

  // A word is waited for: each key comes once the game waits for the next one again, or it
  // would be timed from the middle of the last word (and nothing is left to cancel).
  const std::vector<bool> playPaths = DrawPaths(options.playKeys);
  auto settled = [&](int key) {
    const auto deadline = SteadyClock::now() + milliseconds(3000);
    while (!platform.WaitingForInput() && SteadyClock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    speech.Speak(playPaths[static_cast<std::size_t>(key)]);
  };
  const std::vector<KeyTiming> play =
      keys.PressRound({{SDLK_RIGHT, SDL_SCANCODE_RIGHT, "wunknown.wav"},
                       {SDLK_LEFT, SDL_SCANCODE_LEFT, "wunknown.wav"}},
                      options.playKeys, error, {20000, 60000}, settled);
  for (std::size_t i = 0; i < play.size(); ++i)
    (playPaths[i] ? results.playSpeech : results.playRecording).push_back(play[i]);
  speech.Speak(false);
  if (!error.empty()) return fail("play loop: " + error);
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--module" && value == "espeak-ng") {
      options.module = SpeechdDaemon::Module::EspeakNg;
    } else if (name == "--module" && value == "recorder") {
      options.module = SpeechdDaemon::Module::Recorder;
    } else if (name == "--output" && value == "pulse") {
      options.output = SpeechdDaemon::Output::PacedNull;
    } else if (name == "--output" && value == "libao") {
      options.output = SpeechdDaemon::Output::Null;
    } else if (name == "--keys") {
      options.keys = std::atoi(value.c_str());
    } else if (name == "--play-keys") {
      options.playKeys = std::atoi(value.c_str());
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 != 1 || options.keys < 2 || options.playKeys < 2) return std::nullopt;
  return options;
}

int Run(const Options& options) {
  SpeechdDaemon daemon(options.module, options.output);
  if (!daemon.Ok()) {
    std::fprintf(stderr, "tripfield-speechd-bench: the daemon did not start: %s\n",
                 daemon.Errors().c_str());
    return 1;
  }
  daemon.Use();
  Result<std::unique_ptr<SpeechdVoice>> opened = SpeechdVoice::Open();
  if (!opened) {
    std::fprintf(stderr, "tripfield-speechd-bench: %s\n", opened.reason().c_str());
    return 1;
  }
  std::unique_ptr<SpeechdVoice> voice = std::move(opened).value();
  Result<std::unique_ptr<SdlPlatform>> created = SdlPlatform::Create();
  if (!created) {
    std::fprintf(stderr, "tripfield-speechd-bench: %s\n", created.reason().c_str());
    return 1;
  }
  const std::unique_ptr<SdlPlatform> platform = std::move(created).value();
  TimingPlatform timedPlatform(*platform);
  OpenAlDevice openAl;
  TimingDevice device(openAl);
  SwitchedSpeechdDevice speech(device, std::move(voice), device.Plays());
  Program program(timedPlatform, speech);
  KeyPusher keys(device.Plays(), &timedPlatform, SDL_GetWindowID(platform->Window()));

  Results results;
  std::thread player([&] {
    Drive(device, speech, timedPlatform, keys, options, results);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const int exitCode = program.Main();
  player.join();

  PrintKeys("menu_recording", results.menuRecording);
  PrintKeys("menu_speech_after_file", results.menuSpeechAfterFile);
  PrintKeys("menu_speech_after_speech", results.menuSpeechAfterSpeech);
  PrintKeys("play_recording", results.playRecording);
  PrintKeys("play_speech", results.playSpeech);
  for (const std::string& e : results.errors)
    std::fprintf(stderr, "tripfield-speechd-bench: %s\n", e.c_str());
  return exitCode != 0 || !results.errors.empty() ? 1 : 0;
}

}  // namespace
}  // namespace tripfield::bench

int main(int argc, char** argv) {
  const auto options = tripfield::bench::ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: tripfield-speechd-bench [--module espeak-ng|recorder] "
                 "[--output pulse|libao] [--keys N] [--play-keys M]\n");
    return 2;
  }
  return tripfield::bench::Run(*options);
}
