// The continue offer after a run's first miss: counts down from five; the button pays with a
// rewarded video and continues the run; if the countdown runs out the run is lost. Pressing the
// button stops the countdown (its action follows when the press pulse ends), and so does hiding
// the panel.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace hb {
class GameObject;
}

class Continues : public hb::Component {
 public:
  hb::Ref<hb::GameObject> coundown;  // authored: a text label and the "count_down" animation

  void RewardClick(hb::GameObject& pressed);

  void Start() override;
  int Count() const { return count; }

 private:
  hb::Routine CountDown(float firstWait);

  int count = 5;
};
