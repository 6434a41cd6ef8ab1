#include "game/AutoRound.h"

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void AutoRound::Update() {
  if (!isRound) return;
  hb::Transform& t = GetTransform();
  t.SetLocalEulerAngles(t.LocalEulerAngles() + velocity * (speed * hb::Time::DeltaTime()));
}
