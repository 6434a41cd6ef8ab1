// Brings the cross-promotion channel up from the object that carries its coordinator, when the
// scene asks for it or the service settings do ("enable_cross_promotion", read by the bootstrap;
// off unless switched on). It also tells the desktop plug-in which object receives its reports.
// The channel sits below the services, so the scene hands in how to ask the settings.
#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Velvora::CrossPromotion {

class CrossPromotionStartup : public hb::Component {
 public:
  bool initializeOnStart = false;              // set in the scene
  std::function<bool()> switchedOnBySettings;  // asked one frame after start; empty: never

  void Start() override;

 private:
  hb::Routine BringUp();
};

}  // namespace Velvora::CrossPromotion
