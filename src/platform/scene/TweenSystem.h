// Scale tweens owned by the engine (Engine::Tweens()), stepped once a frame after the timed
// routines. A sequence runs its steps one after another, each from the scale the target has when
// the step begins, straight-line in time, and calls its completion callback on the frame the last
// step ends. A tween dies with its target: once the target object is destroyed the tween is
// dropped and never calls back.
//
//   engine.Tweens().ScaleSequence(transform, {{1.1f, 0.2f}, {1.f, 0.2f}}, [] { ... });
//   engine.Tweens().Pulse(transform, 1.1f, 0.2f, [] { ... });   // the same: up to 1.1 and back to 1
//   TweenOptions{.unscaledTime = true}                          // runs on real (unscaled) frame time
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace hb {

class FrameClock;
class GameObject;
class Transform;

struct ScaleStep {
  ScaleStep(float uniformScale, float stepSeconds)
      : scale{uniformScale, uniformScale, uniformScale}, seconds(stepSeconds) {}
  ScaleStep(Vec3 toScale, float stepSeconds) : scale(toScale), seconds(stepSeconds) {}
  Vec3 scale;
  float seconds;
};

struct TweenOptions {
  bool unscaledTime = false;  // true: ignores the time scale (a paused game still animates)
};

// Names one tween; stays valid (and reads inactive) after the tween ends.
struct TweenHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class TweenSystem {
 public:
  explicit TweenSystem(const FrameClock& clock) : clock_(clock) {}

  TweenHandle ScaleSequence(Transform& target, std::vector<ScaleStep> steps, std::function<void()> onComplete = {},
                            TweenOptions options = {});
  // To `peak` over `halfSeconds`, back to 1 over `halfSeconds`, then `onComplete`.
  TweenHandle Pulse(Transform& target, float peak, float halfSeconds, std::function<void()> onComplete = {},
                    TweenOptions options = {});

  bool IsActive(TweenHandle handle) const;
  void Kill(TweenHandle handle, bool complete = false);  // complete: jump to the end and call back
  int Kill(const GameObject& target);                    // every tween of `target`; how many
  int ActiveCount() const;                               // running tweens whose target lives

  void Step();  // the engine's tween step

 private:
  struct Tween {
    std::uint64_t id;
    Ref<GameObject> target;
    std::vector<ScaleStep> steps;
    std::function<void()> onComplete;
    TweenOptions options;
    std::size_t step = 0;
    double elapsed = 0;  // within the current step
    Vec3 from;           // scale when the current step began
    bool killed = false;
  };
  bool Advance(Tween& tween, double delta);  // true when finished

  const FrameClock& clock_;
  std::vector<Tween> tweens_;
  std::uint64_t lastId_ = 0;
};

}  // namespace hb
