// The engine's clock for one run: frame delta (capped, then scaled), scaled and unscaled time,
// time scale, frame count, and real time since start-up from the backend's clock. Advanced once
// per frame by the engine; read everywhere through `Time`.
#pragma once

#include <cstdint>
#include <functional>

namespace hb {

class FrameClock {
 public:
  // Starts frame N+1 with the raw seconds since the last frame, as the backend measured them.
  void BeginFrame(double rawDeltaSeconds);

  float DeltaTime() const { return deltaTime_; }                  // capped, scaled
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }  // capped, not scaled
  double Time() const { return time_; }                           // sum of DeltaTime
  double UnscaledTime() const { return unscaledTime_; }
  std::int64_t FrameCount() const { return frameCount_; }  // 1 during the first frame

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

  // Real seconds since start-up, read live from the backend (it moves within a frame when the
  // backend's clock is a real one).
  double RealtimeSinceStartup() const { return realTime_ ? realTime_() : unscaledTime_; }
  void SetRealTimeSource(std::function<double()> source) { realTime_ = std::move(source); }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  std::int64_t frameCount_ = 0;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  std::function<double()> realTime_;
};

}  // namespace hb
