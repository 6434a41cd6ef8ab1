/*
 * Wraps a piece by adding to its z, so any overshoot past -PosLoop carries over.
 */
#include "game/OptionMovementGraphic.h"

#include "platform/scene/Transform.h"

void OptionMovementGraphic::Update() {
  hb::Transform& t = GetTransform();
  hb::Vec3 position = t.Position();
  if (position.z <= -PosLoop) t.SetPosition(position + hb::Vec3{0, 0, 2 * PosLoop});
}
