// Static access to the current engine's random numbers, for component code.
#pragma once

#include <cstdint>

#include "platform/scene/Engine.h"

namespace hb {

class Random {
 public:
  static int Range(int min, int max) { return Engine::Current().Random().Range(min, max); }  // max excluded
  static float Range(float min, float max) { return Engine::Current().Random().Range(min, max); }  // inclusive
  static float Value() { return Engine::Current().Random().Value(); }
  static void InitState(std::uint32_t seed) { Engine::Current().Random().InitState(seed); }
};

}  // namespace hb
