// The headless device: no samples, no thread. A playing voice's time moves on by the frame's
// delta × its pitch at every Advance, so a run's song position is the same on every machine.
#pragma once

#include "platform/audio/AudioDevice.h"

namespace hb {

class NullAudioDevice final : public AudioDevice {
 public:
  const char* Name() const override { return "null"; }
  int SampleRate() const override { return 0; }
  double DeviceLatencySeconds() const override { return 0; }
  double Now() const override { return now_; }  // the sum of the deltas it was advanced by

 protected:
  void Tick(double deltaSeconds) override { now_ += deltaSeconds; }
  double Heard(Voice& voice, double deltaSeconds) override;

 private:
  double now_ = 0;
};

}  // namespace hb
