#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tripfield::bench {

// The nearest-rank percentile, q in [0, 1]; 0 for no values.
inline double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double rank = std::ceil(q * static_cast<double>(values.size()));
  const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
  return values[std::min(index, values.size() - 1)];
}

}  // namespace tripfield::bench
