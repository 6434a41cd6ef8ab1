// No window, no audio device: every frame lasts a fixed delta (1/60 s unless told) and real time
// is simulated, so a run is the same every time and a whole song plays in a fraction of a second.
#pragma once

#include "platform/scene/Backend.h"

namespace hb {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(double frameDelta = 1.0 / 60.0) : frameDelta_(frameDelta) {}

  const char* Name() const override { return "headless"; }
  bool IsHeadless() const override { return true; }
  double NextFrameDelta() override;
  double RealTime() const override { return realTime_; }

  void SetFrameDelta(double seconds) { frameDelta_ = seconds; }
  double FrameDelta() const { return frameDelta_; }
  // Lets real time pass now, as work or a stall would: real-time reads move at once and the next
  // frame is that much longer.
  void AdvanceRealTime(double seconds);

 private:
  double frameDelta_;
  double realTime_ = 0;
  double stalled_ = 0;
};

}  // namespace hb
