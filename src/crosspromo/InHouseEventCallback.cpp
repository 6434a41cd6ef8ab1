/*
 * Creates the component on first use and returns the same one while the stored reference remains
 * valid.
 */
#include "crosspromo/InHouseEventCallback.h"

#include "platform/scene/GameObject.h"

namespace Velvora::CrossPromotion {

InHouseEventCallback* InHouseEventCallback::Instance() {
  if (!instance) instance = &hb::GameObject::Create("InHouseEventCallback").AddComponent<InHouseEventCallback>();
  return instance.Get();
}

}  // namespace Velvora::CrossPromotion
