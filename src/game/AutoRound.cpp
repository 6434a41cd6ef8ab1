/*
 * Adds a step to the local Euler angles each frame, scaled by frame time.
 */
#include "game/AutoRound.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

void AutoRound::Update() {
  if (!isRound) return;
  hb::Transform& t = GetTransform();
  t.SetLocalEulerAngles(t.LocalEulerAngles() + velocity * (speed * hb::Time::DeltaTime()));
}
