/*
 * Each animator stores its index in the list, so leaving needs no search: its entry is nulled,
 * then squeezed out at the end of a step, when the remaining slots are renumbered.
 */
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"

namespace hb {

void AnimatorSystem::Add(Animator& animator) {
  if (animator.liveSlot_ >= 0) return;
  animator.liveSlot_ = static_cast<int>(live_.size());
  live_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
  if (animator.liveSlot_ < 0) return;
  live_[animator.liveSlot_] = nullptr;  // compacted after the step, so a running step is not disturbed
  animator.liveSlot_ = -1;
}

void AnimatorSystem::Step(float deltaSeconds) {
  // Indexing up to a count taken beforehand stays valid when an event handler adds an animator and
  // the vector reallocates.
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Animator* animator = live_[i]) animator->Step(deltaSeconds);
  std::erase(live_, nullptr);
  for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->liveSlot_ = static_cast<int>(i);
}

int AnimatorSystem::LiveCount() const {
  return static_cast<int>(std::count_if(live_.begin(), live_.end(), [](Animator* a) { return a != nullptr; }));
}

}  // namespace hb
