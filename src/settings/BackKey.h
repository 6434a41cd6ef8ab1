// The back key (Esc, or a game pad's B) of a scene: on each press the handlers are asked in order until one takes
// it (returns true). The open settings screens come first, so Esc closes them before the scene
// does anything else with it.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"

class BackKey : public hb::Component {
 public:
  static constexpr const char* kKey = "escape";
  static constexpr const char* kPadButton = "b";

  std::vector<std::function<bool()>> handlers;

  void Update() override;
};
