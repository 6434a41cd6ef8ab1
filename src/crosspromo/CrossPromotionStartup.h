// Brings the cross-promotion channel up from the object that carries its coordinator, when the
// scene asks for it (off unless switched on where the services are placed). It also tells the
// desktop plug-in which object receives its reports.
#pragma once

#include "platform/scene/Component.h"

namespace Velvora::CrossPromotion {

class CrossPromotionStartup : public hb::Component {
 public:
  bool initializeOnStart = false;  // set in the scene

  void Start() override;
};

}  // namespace Velvora::CrossPromotion
