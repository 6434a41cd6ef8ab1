#include "platform/scene/FrameClock.h"

#include <algorithm>

namespace hb {

void FrameClock::BeginFrame(double rawDeltaSeconds) {
  // A stalled frame (a debugger, a slow disk) must not teleport the game: the delta is capped.
  float capped = static_cast<float>(std::clamp(rawDeltaSeconds, 0.0, static_cast<double>(maximumDeltaTime_)));
  unscaledDeltaTime_ = capped;
  deltaTime_ = capped * timeScale_;
  unscaledTime_ += capped;
  time_ += deltaTime_;
  ++frameCount_;
}

}  // namespace hb
