/*
 * Splits a sound name at its first asterisk and builds the name of one numbered variant. PlaySound
 * parses first and calls Variant only when the kind is Variants.
 */
#include "sound/engine/wildcard_name.h"

#include <algorithm>
#include <cmath>

namespace tripfield {

WildcardName ParseWildcardName(const std::string& name) {
  WildcardName result;
  const std::size_t star = name.find('*');
  if (star == std::string::npos) return result;
  std::size_t k = star + 1;
  while (k < name.size() && name[k] >= '0' && name[k] <= '9')
    ++k;
  if (k == name.size()) return result;
  const std::size_t digits = k - star - 1;
  if (digits < 1 || digits > 3) {
    result.kind = WildcardName::Kind::Malformed;
    return result;
  }
  result.kind = WildcardName::Kind::Variants;
  result.before = name.substr(0, star);
  // At most three digits get here, so stoi cannot overflow; "PING*12.WAV" gives 12, with ".WAV"
  // after it.
  result.count = std::stoi(name.substr(star + 1, digits));
  result.after = name.substr(k);
  return result;
}

std::string WildcardName::Variant(float u) const {
  // In double, u * N + 1 stays below N + 1 for every u below 1.
  int r = static_cast<int>(std::floor(static_cast<double>(u) * count + 1.0));
  // With N = 3, u = 0.5 gives floor(2.5) = 2. For N = 0 the max keeps the upper bound at 1, since
  // std::clamp needs bounds in order.
  r = std::clamp(r, 1, std::max(count, 1));
  return before + std::to_string(r) + after;
}

}  // namespace tripfield
