#include "platform/scene/TweenSystem.h"

#include <algorithm>

#include "platform/scene/FrameClock.h"
#include "platform/scene/GameObject.h"

namespace hb {

TweenHandle TweenSystem::ScaleSequence(Transform& target, std::vector<ScaleStep> steps,
                                       std::function<void()> onComplete, TweenOptions options) {
  Tween tween{++lastId_, &target.Owner(), std::move(steps), std::move(onComplete), options};
  tween.from = target.LocalScale();
  tweens_.push_back(std::move(tween));
  return {lastId_};
}

TweenHandle TweenSystem::Pulse(Transform& target, float peak, float halfSeconds, std::function<void()> onComplete,
                               TweenOptions options) {
  return ScaleSequence(target, {{peak, halfSeconds}, {1.0f, halfSeconds}}, std::move(onComplete), options);
}

bool TweenSystem::IsActive(TweenHandle handle) const {
  for (const Tween& tween : tweens_)
    if (tween.id == handle.id) return !tween.killed && tween.target;
  return false;
}

void TweenSystem::Kill(TweenHandle handle, bool complete) {
  for (Tween& tween : tweens_) {
    if (tween.id != handle.id || tween.killed) continue;
    tween.killed = true;
    if (complete && tween.target) {
      tween.target->GetTransform().SetLocalScale(tween.steps.empty() ? tween.from : tween.steps.back().scale);
      if (auto done = std::move(tween.onComplete)) done();
    }
    return;
  }
}

int TweenSystem::Kill(const GameObject& target) {
  int killed = 0;
  for (Tween& tween : tweens_)
    if (!tween.killed && tween.target.Get() == &target) {
      tween.killed = true;
      ++killed;
    }
  return killed;
}

int TweenSystem::ActiveCount() const {
  int count = 0;
  for (const Tween& tween : tweens_)
    if (!tween.killed && tween.target) ++count;
  return count;
}

bool TweenSystem::Advance(Tween& tween, double delta) {
  Transform& transform = tween.target->GetTransform();
  while (tween.step < tween.steps.size()) {
    const ScaleStep& step = tween.steps[tween.step];
    double remaining = step.seconds - tween.elapsed;
    if (delta < remaining - 1e-6) {  // a step ends on the frame its time is reached, despite rounding
      tween.elapsed += delta;
      float t = static_cast<float>(tween.elapsed / step.seconds);
      transform.SetLocalScale(tween.from + (step.scale - tween.from) * t);
      return false;
    }
    // This step ends within the frame; the time left over runs the next one.
    delta -= std::max(remaining, 0.0);
    transform.SetLocalScale(step.scale);
    tween.from = step.scale;
    tween.elapsed = 0;
    ++tween.step;
  }
  return true;
}

void TweenSystem::Step() {
  // Callbacks may start new tweens (they first move next frame) or kill others: walk by index
  // over the tweens that existed when the step began.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween& tween = tweens_[i];
    if (tween.killed || !tween.target) continue;
    double delta = tween.options.unscaledTime ? clock_.UnscaledDeltaTime() : clock_.DeltaTime();
    if (!Advance(tween, delta)) continue;
    tween.killed = true;
    std::function<void()> done = std::move(tween.onComplete);  // `tween` may move when a callback adds one
    if (done) done();
  }
  std::erase_if(tweens_, [](const Tween& tween) { return tween.killed || !tween.target; });
}

}  // namespace hb
