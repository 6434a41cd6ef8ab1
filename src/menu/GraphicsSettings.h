// Puts the player's stored choice of rendering quality into effect when a scene with the settings
// starts; until the player picks one, the engine's default level (or the console's) holds.
#pragma once

#include "platform/scene/Component.h"

class GraphicsSettings : public hb::Component {
 public:
  void Awake() override;
};
