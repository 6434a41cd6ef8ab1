// The engine's animator step: steps every live animator (active and enabled) once a frame with the
// scaled frame delta, in the order they were switched on. Animators switched on during the step
// first move next frame.
#pragma once

#include <vector>

namespace hb {

class Animator;

class AnimatorSystem {
 public:
  void Step(float deltaSeconds);
  int LiveCount() const;

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);

  std::vector<Animator*> live_;  // null where an animator left during a step; compacted after
};

}  // namespace hb
