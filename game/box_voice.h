#pragma once

#include <functional>
#include <string>

#include "sound/engine/form1.h"

namespace tripfield {

using SayText = std::function<void(const std::string& text)>;

// What the game does beside a message box that no screen reader reads: it plays the error
// sound, when the engine has it loaded, and hands the box's text to `say`. The sound is
// replayed from its slot, so that a box shown from inside the engine (a sound that cannot be
// loaded) loads nothing, draws no random number and changes no slot.
SayText BoxVoice(Form1& form1, SayText say);

}  // namespace tripfield
