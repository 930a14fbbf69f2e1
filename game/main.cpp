#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/box_voice.h"
#include "game/command_line.h"
#include "game/game_folders.h"
#include "game/program.h"
#include "game/settings_file.h"
#include "game/sound_back_ends.h"
#include "platform/app_path.h"
#include "platform/quit_signal.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/user_data_folder.h"
#if TRIPFIELD_WITH_SPEECHD
#include "sound/speechd/orca_settings.h"
#include "sound/speechd/speechd_box_voice.h"
#include "sound/speechd/speechd_device.h"
#endif

namespace {

// OpenAL Soft reads the alsoft.conf beside the executable; an installed game keeps its own with
// its sounds, so it is named for OpenAL Soft unless the player names one.
void UseInstalledAlsoftConf(const std::string& executableFolder) {
  const std::string sounds = tripfield::SoundFolder(executableFolder);
  if (sounds == tripfield::NormalizeAppPath(executableFolder) || std::getenv("ALSOFT_CONF")) return;
  std::error_code error;
  const std::string conf = sounds + "alsoft.conf";
  if (std::filesystem::is_regular_file(conf, error)) setenv("ALSOFT_CONF", conf.c_str(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const tripfield::Result<tripfield::GameOptions> parsed = tripfield::ParseGameOptions(args);
  if (!parsed) {
    std::fprintf(stderr, "tripfield: %s\n(tripfield --help tells more)\n", parsed.reason().c_str());
    return 2;
  }
  const tripfield::SoundBackEnd* backEnd = tripfield::FindSoundBackEnd(
      tripfield::SoundBackEnds(),
      parsed->audio.value_or(std::string(tripfield::SoundBackEnds().front().name)));
  if (backEnd == nullptr) {
    std::fprintf(stderr, "tripfield: --audio takes %s\n(tripfield --help tells more)\n",
                 tripfield::SoundBackEndNames(tripfield::SoundBackEnds()).c_str());
    return 2;
  }
  if (parsed->help || parsed->version) {
    const std::string text =
        parsed->help
            ? tripfield::GameHelpText(tripfield::SoundBackEndNames(tripfield::SoundBackEnds()))
            : tripfield::GameVersionText();
    std::fputs(text.c_str(), stdout);
    return 0;
  }
#ifdef SIGXFSZ
  // A save that meets a file size limit must fail like a full disk, not end the game.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  tripfield::Result<std::unique_ptr<tripfield::SdlPlatform>> created =
      tripfield::SdlPlatform::Create();
  if (!created) {
    std::fprintf(stderr, "tripfield: cannot open the game window: %s\n", created.reason().c_str());
    return 1;
  }
  const std::unique_ptr<tripfield::SdlPlatform> platform = std::move(created).value();
  UseInstalledAlsoftConf(platform->ExecutableFolder());
  const tripfield::LoadedSettings settings = tripfield::LoadSettings(
      parsed->noSettings
          ? ""
          : tripfield::SettingsFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
  const std::unique_ptr<tripfield::AudioDevice> sound = backEnd->open();
  const tripfield::SpeechSource speechSource =
      tripfield::ChosenSpeech(*parsed, std::getenv("TRIPFIELD_SPEECH"), settings.values.Speech);
  const bool dispatcher = speechSource == tripfield::SpeechSource::Dispatcher;
#if TRIPFIELD_WITH_SPEECHD
  tripfield::SpeechdVoice::Options speech;
  speech.stop = [] { return tripfield::QuitSignal() != 0; };
  if (dispatcher) speech.settings = tripfield::ReadOrcaVoiceSettings();
  std::unique_ptr<tripfield::SpeechdDevice> voice =
      dispatcher ? tripfield::SpeechdDevice::Open(*sound, speech) : nullptr;
  if (const int signal = tripfield::QuitSignal()) {
    // Before the window: there is no unload to run, so the signal ends the program as it would
    // have without a handler.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  tripfield::AudioDevice& device = voice ? *voice : *sound;
  // SDL's own boxes are silent to a screen reader: their text is said through the daemon.
  tripfield::SpeechdBoxVoice boxVoice(voice ? &voice->Voice() : nullptr);
  const tripfield::SayText say = [&](const std::string& text) { boxVoice.Say(text); };
#else
  if (dispatcher) {
    std::fputs("tripfield: this build has no speech-dispatcher; playing the recordings instead\n",
               stderr);
  }
  tripfield::AudioDevice& device = *sound;
  const tripfield::SayText say = [](const std::string&) {};
#endif
  tripfield::Program program(*platform, device);
#if TRIPFIELD_WITH_SPEECHD
  // The daemon speaks the words from their texts: the speed is its rate, not the pack's files.
  if (voice) {
    program.speaker.SpeakRatesThrough(
        [&voice](tripfield::SpeechRate rate) { voice->Voice().SetFaster(static_cast<int>(rate)); });
  }
#endif
  program.game.UseSettings(settings, speechSource);
  if (parsed->noGuess) program.game.state.NoGuessBoards = true;
  platform->SetUnreadableBoxHook(tripfield::BoxVoice(program.form1, say));
  return program.Main();
}
