/*
 * Start records both starting z values and Update recomputes the layer's place from them each
 * frame, so rounding errors do not add up.
 */
#include "game/ParallaxLayer.h"

#include "platform/scene/Transform.h"

void ParallaxLayer::Start() {
  startZ_ = GetTransform().LocalPosition().z;
  if (follow) followStartZ_ = follow->GetTransform().Position().z;
}

void ParallaxLayer::Update() {
  if (!follow) return;
  hb::Vec3 p = GetTransform().LocalPosition();
  p.z = startZ_ + share * (follow->GetTransform().Position().z - followStartZ_);
  GetTransform().SetLocalPosition(p);
}
