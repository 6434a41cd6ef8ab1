#include "settings/BackKey.h"

#include "platform/scene/Engine.h"

void BackKey::Update() {
  if (!GetEngine().Input().KeyDown(kKey)) return;
  const auto asked = handlers;  // a handler may load a scene or change the list
  for (const auto& handler : asked)
    if (handler && handler()) return;
}
