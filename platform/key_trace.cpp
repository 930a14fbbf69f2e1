/*
 * Prints trace lines to stderr only when asked, with one flag shared by both calls so repeated
 * waits print once until a key is taken.
 */
#include "platform/key_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tripfield {

KeyTrace::KeyTrace() {
  const char* asked = std::getenv("TRIPFIELD_TRACE");
  on_ = asked != nullptr && std::strcmp(asked, "keys") == 0;
}

void KeyTrace::Waiting() {
  if (!on_ || said_) return;
  said_ = true;
  std::fputs("tripfield: waiting for a key\n", stderr);
}

void KeyTrace::Taken() {
  said_ = false;
  if (on_) std::fputs("tripfield: key taken\n", stderr);
}

}  // namespace tripfield
