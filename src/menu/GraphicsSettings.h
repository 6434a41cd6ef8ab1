// Puts the player's stored choices of rendering quality and reduced flashing into effect when a
// scene with the settings starts; until the player picks a level, the engine's default level (or
// the console's) holds.
#pragma once

#include "platform/scene/Component.h"

class GraphicsSettings : public hb::Component {
 public:
  void Awake() override;
};
