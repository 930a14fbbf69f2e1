#pragma once

#include <string>

namespace tripfield {

// A sound name such as "PING*3.WAV" stands for one of the numbered variants PING1.WAV to
// PING3.WAV, picked at random.
struct WildcardName {
  enum class Kind { Plain, Variants, Malformed } kind = Kind::Plain;
  std::string before;  // the part before the asterisk
  int count = 0;       // N, 0..999
  std::string after;   // the part from the first character after the digits on

  // The variant for a uniform random value u in [0, 1): 1..N, and 1 when N is 0.
  std::string Variant(float u) const;
};

// Plain when there is no asterisk, or when only digits (or nothing) follow it; malformed when
// no digit, or more than three, come between the asterisk and the next character.
WildcardName ParseWildcardName(const std::string& name);

}  // namespace tripfield
