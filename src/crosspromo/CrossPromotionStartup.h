// Brings the cross-promotion channel up from the object that carries its coordinator, when the
// scene asks for it or the service settings do ("enable_cross_promotion", read by the bootstrap;
// off unless switched on). It also tells the desktop plug-in which object receives its reports.
#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

namespace Velvora::CrossPromotion {

class CrossPromotionStartup : public hb::Component {
 public:
  bool initializeOnStart = false;  // set in the scene

  void Start() override;

 private:
  hb::Routine BringUp();
};

}  // namespace Velvora::CrossPromotion
