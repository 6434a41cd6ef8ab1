#include "crosspromo/CrossPromotionStartup.h"

#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/HousePromotionPlugin.h"

namespace Velvora::CrossPromotion {

void CrossPromotionStartup::Start() {
  if (!initializeOnStart) return;
  auto* coordinator = GetComponent<InHouseCrossPromotionHelper>();
  if (coordinator == nullptr) return;
  hb::sdk::HousePromotionPlugin::Current().Script().receiverObject = GetGameObject().Name();
  coordinator->Initialize();
}

}  // namespace Velvora::CrossPromotion
