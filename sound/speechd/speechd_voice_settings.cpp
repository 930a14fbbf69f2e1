#include "sound/speechd/speechd_voice_settings.h"

namespace tripfield {

bool ApplyVoiceSettings(SPDConnection* connection, const VoiceSettings& settings) {
  bool all = true;
  const auto take = [&](int answer) { all = all && answer == 0; };
  // The module first: a voice name belongs to a module, and the daemon looks it up there.
  if (settings.outputModule)
    take(spd_set_output_module(connection, settings.outputModule->c_str()));
  if (settings.rate) take(spd_set_voice_rate(connection, *settings.rate));
  if (settings.pitch) take(spd_set_voice_pitch(connection, *settings.pitch));
  if (settings.volume) take(spd_set_volume(connection, *settings.volume));
  if (settings.language) {
    // The language alone first, so that a daemon that does not know the dialect keeps it.
    const std::string& language = *settings.language;
    if (const auto dash = language.find('-'); dash != std::string::npos)
      take(spd_set_language(connection, language.substr(0, dash).c_str()));
    take(spd_set_language(connection, language.c_str()));
  }
  if (settings.synthesisVoice)
    take(spd_set_synthesis_voice(connection, settings.synthesisVoice->c_str()));
  return all;
}

}  // namespace tripfield
