// The "Legacy" developer scene: the legacy level controller with its authored time list, panels
// and music. Loadable by name (--scene Legacy); not part of the game's build order.
#pragma once

#include "platform/scene/Scene.h"

namespace hb::scenes {

void BuildLegacy(hb::Scene& scene);

}  // namespace hb::scenes
