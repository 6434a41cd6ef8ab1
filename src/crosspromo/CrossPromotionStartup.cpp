/*
 * Waits one frame after start, then initializes the coordinator on the same object if the scene
 * flag or the settings callback allows it. The plug-in is given this object's name first, so that
 * reports raised during initialization have a receiver.
 */
#include "crosspromo/CrossPromotionStartup.h"

#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/HousePromotionPlugin.h"

namespace Velvora::CrossPromotion {

void CrossPromotionStartup::Start() { StartCoroutine(BringUp()); }

hb::Routine CrossPromotionStartup::BringUp() {
  co_await hb::NextFrame{};  // the bootstrap reads the settings when it starts, in the same frame
  if (!initializeOnStart && !(switchedOnBySettings && switchedOnBySettings())) co_return;
  auto* coordinator = GetComponent<InHouseCrossPromotionHelper>();
  if (coordinator == nullptr) co_return;
  hb::sdk::HousePromotionPlugin::Current().Script().receiverObject = GetGameObject().Name();
  coordinator->Initialize();
}

}  // namespace Velvora::CrossPromotion
