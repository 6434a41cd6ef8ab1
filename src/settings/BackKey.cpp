#include "settings/BackKey.h"

#include "platform/scene/Engine.h"

void BackKey::Update() {
  const hb::InputState& input = GetEngine().Input();
  if (!input.KeyDown(kKey) && !input.PadDown(kPadButton)) return;
  const auto asked = handlers;  // a handler may load a scene or change the list
  for (const auto& handler : asked)
    if (handler && handler()) return;
}
