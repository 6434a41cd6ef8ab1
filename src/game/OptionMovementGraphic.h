// A looping scenery piece: once it has passed PosLoop behind the shoes it jumps 2 x PosLoop ahead,
// so two pieces of that length, one behind the other, make an endless strip as the map scrolls.
#pragma once

#include "platform/scene/Component.h"

class OptionMovementGraphic : public hb::Component {
 public:
  float PosLoop = 0;

  void Update() override;
};
