// The engine's seedable random numbers. The arithmetic is our own (not a standard distribution),
// so a seed gives the same game on every compiler.
#pragma once

#include <cstdint>
#include <random>

namespace hb {

class RandomStream {
 public:
  explicit RandomStream(std::uint32_t seed = 5489u) : engine_(seed) {}
  void InitState(std::uint32_t seed) { engine_.seed(seed); }

  // [min, max): the upper bound is excluded; min when max <= min.
  int Range(int min, int max);
  // [min, max]: both bounds included.
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }  // [0, 1]

 private:
  std::mt19937 engine_;
};

}  // namespace hb
