/*
 * Simulates the clock: a stall moves real time at once and lengthens just the next frame.
 */
#include "platform/scene/HeadlessBackend.h"

namespace hb {

double HeadlessBackend::NextFrameDelta() {
  double delta = frameDelta_ + stalled_;
  // The stall is left out here because AdvanceRealTime has already counted it.
  realTime_ += frameDelta_;
  stalled_ = 0;
  return delta;
}

void HeadlessBackend::AdvanceRealTime(double seconds) {
  realTime_ += seconds;
  stalled_ += seconds;
}

}  // namespace hb
