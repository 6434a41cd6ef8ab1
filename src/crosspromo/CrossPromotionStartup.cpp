#include "crosspromo/CrossPromotionStartup.h"

#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/sdk/HousePromotionPlugin.h"
#include "services/GameInitialManager.h"

namespace Velvora::CrossPromotion {

void CrossPromotionStartup::Start() { StartCoroutine(BringUp()); }

hb::Routine CrossPromotionStartup::BringUp() {
  co_await hb::NextFrame{};  // the bootstrap reads the settings when it starts, in the same frame
  const GameInitialManager* bootstrap = hb::FindObjectOfType<GameInitialManager>();  // creates none
  const Velvora::Utils::InitialSettingData* settings = bootstrap ? bootstrap->InitSettingData() : nullptr;
  if (!initializeOnStart && !(settings && settings->enable_cross_promotion)) co_return;
  auto* coordinator = GetComponent<InHouseCrossPromotionHelper>();
  if (coordinator == nullptr) co_return;
  hb::sdk::HousePromotionPlugin::Current().Script().receiverObject = GetGameObject().Name();
  coordinator->Initialize();
}

}  // namespace Velvora::CrossPromotion
