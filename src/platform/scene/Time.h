// Static access to the current engine's clock, for component code.
#pragma once

#include <cstdint>

#include "platform/scene/FrameClock.h"

namespace hb {

class Time {
 public:
  static float DeltaTime() { return Clock().DeltaTime(); }
  static float UnscaledDeltaTime() { return Clock().UnscaledDeltaTime(); }
  static double Now() { return Clock().Time(); }  // scaled seconds since start-up
  static double UnscaledNow() { return Clock().UnscaledTime(); }
  static double RealtimeSinceStartup() { return Clock().RealtimeSinceStartup(); }
  static std::int64_t FrameCount() { return Clock().FrameCount(); }
  static float TimeScale() { return Clock().TimeScale(); }
  static void SetTimeScale(float scale) { Clock().SetTimeScale(scale); }
  static float MaximumDeltaTime() { return Clock().MaximumDeltaTime(); }
  static void SetMaximumDeltaTime(float seconds) { Clock().SetMaximumDeltaTime(seconds); }

 private:
  static FrameClock& Clock();  // the current engine's
};

}  // namespace hb
