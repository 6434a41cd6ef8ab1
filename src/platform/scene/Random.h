// Static access to the current engine's random numbers, for component code.
#pragma once

#include <cstdint>

#include "platform/scene/RandomStream.h"

namespace hb {

class Random {
 public:
  static int Range(int min, int max) { return Stream().Range(min, max); }        // max excluded
  static float Range(float min, float max) { return Stream().Range(min, max); }  // inclusive
  static float Value() { return Stream().Value(); }
  static void InitState(std::uint32_t seed) { Stream().InitState(seed); }

 private:
  static RandomStream& Stream();  // the current engine's
};

}  // namespace hb
