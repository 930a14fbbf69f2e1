// A small game of the usual kind, to measure the real one against: an SDL2 window and its
// SDL_WaitEvent loop, OpenAL Soft at its defaults (bench/program/run gives it no alsoft.conf),
// looping music, and each key playing a preloaded word with alSourcePlay.
//
//   tripfield-baseline-game                 plays until its window is closed
//   tripfield-baseline-game --bench KEYS    pushes KEYS keys at "the menu" and KEYS "in play"
//                                           from a thread of its own, prints their timings in
//                                           tripfield-program-bench's lines, and ends
//
// It reads song.wav and menu1.wav beside itself.

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/program/key_latency.h"
#include "bench/program/play_log.h"

namespace {

using tripfield::bench::KeyPusher;
using tripfield::bench::PlayLog;

// The usual loader: SDL's own wave reader straight into an AL buffer.
ALuint LoadWave(const std::string& path) {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) return 0;
  const bool eight = SDL_AUDIO_BITSIZE(spec.format) == 8;
  const ALenum format = spec.channels == 2 ? (eight ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16)
                                           : (eight ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16);
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), spec.freq);
  SDL_FreeWAV(data);
  return buffer;
}

void Drive(PlayLog& plays, KeyPusher& keys, int count) {
  using std::chrono::milliseconds;
  if (!plays.WaitForPlay("song.wav", {}, milliseconds(20000))) {
    std::fprintf(stderr, "tripfield-baseline-game: the music never started\n");
    return;
  }
  std::this_thread::sleep_for(milliseconds(300));
  const std::vector<tripfield::bench::KeyAndAnswer> cycle = {
      {SDLK_DOWN, SDL_SCANCODE_DOWN, "menu1.wav"}, {SDLK_UP, SDL_SCANCODE_UP, "menu1.wav"}};
  for (const char* stage : {"menu_key_to_source", "play_key_to_source"}) {
    std::string error;
    const auto timings = keys.PressRound(cycle, count, error);
    if (!error.empty()) std::fprintf(stderr, "tripfield-baseline-game: %s\n", error.c_str());
    tripfield::bench::PrintKeys(stage, timings);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool bench = argc == 3 && std::string(argv[1]) == "--bench";
  if (argc != 1 && !bench) {
    std::fprintf(stderr, "usage: tripfield-baseline-game [--bench KEYS]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Baseline game", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, 320, 240, SDL_WINDOW_SHOWN);
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  if (!window || !context || !alcMakeContextCurrent(context)) return 1;

  char* base = SDL_GetBasePath();
  const std::string folder = base ? base : "./";
  SDL_free(base);
  const ALuint song = LoadWave(folder + "song.wav");
  const ALuint word = LoadWave(folder + "menu1.wav");
  if (song == 0 || word == 0) return 1;
  ALuint music = 0;
  ALuint voice = 0;
  alGenSources(1, &music);
  alGenSources(1, &voice);
  alSourcei(music, AL_BUFFER, static_cast<ALint>(song));
  alSourcei(music, AL_LOOPING, AL_TRUE);
  alSourcef(music, AL_GAIN, std::pow(10.0f, -1800.0f / 2000.0f));
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(word));

  PlayLog plays;
  KeyPusher keys(plays, nullptr, SDL_GetWindowID(window));
  std::thread player;
  if (bench) {
    player = std::thread([&] {
      Drive(plays, keys, std::atoi(argv[2]));
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
  }

  alSourcePlay(music);
  plays.Played("song.wav");
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    if (event.type != SDL_KEYDOWN) continue;
    alSourceStop(voice);
    alSourcePlay(voice);
    plays.Played("menu1.wav");
  }
  if (player.joinable()) player.join();

  alDeleteSources(1, &voice);
  alDeleteSources(1, &music);
  alDeleteBuffers(1, &word);
  alDeleteBuffers(1, &song);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
