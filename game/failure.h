#pragma once

#include "platform/globals.h"
#include "platform/runtime_failure.h"

namespace tripfield {

// One statement of the game. A run-time failure inside it sets ErrorFlag and the game goes on
// with the next statement; nothing is shown.
template <typename Statement>
void Attempt(Globals& globals, Statement&& statement) {
  try {
    statement();
  } catch (const RuntimeFailure&) {
    globals.ErrorFlag = true;
  }
}

}  // namespace tripfield
