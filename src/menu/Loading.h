// The boot scene's component: waits `delay` seconds after it starts, then loads the menu.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

class Loading : public hb::Component {
 public:
  float delay = 0.5f;

  void Start() override;

 private:
  hb::Routine LoadMenu();
};
