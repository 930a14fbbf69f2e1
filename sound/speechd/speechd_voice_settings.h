#pragma once

#include <libspeechd.h>

#include "sound/speechd/voice_settings.h"

namespace tripfield {

// Sets on the connection each value of `settings` that is set, leaving the daemon's defaults for
// the others; true when the daemon took every one.
bool ApplyVoiceSettings(SPDConnection* connection, const VoiceSettings& settings);

}  // namespace tripfield
