#pragma once

#include <cstdint>
#include <random>

namespace tripfield {

// Uniform single-precision values in [0, 1), reproducible from a seed.
class RandomGenerator {
 public:
  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  float Next() {
    // 24 random bits fill a float's mantissa exactly, so the value can never round up to 1.
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
  }

 private:
  std::mt19937 engine_{5489u};
};

// A seed from a clock reading: every distinct reading in the day gives its own sequence.
inline std::uint32_t SeedFromClock(float seconds) {
  return static_cast<std::uint32_t>(static_cast<double>(seconds) * 1000.0);
}

}  // namespace tripfield
