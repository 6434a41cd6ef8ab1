// A spinner: while isRound is on, the object turns by velocity x speed degrees per second.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

class AutoRound : public hb::Component {
 public:
  bool isRound = false;
  float speed = 0;
  hb::Vec3 velocity{0, 0, -1};

  void Update() override;
};
