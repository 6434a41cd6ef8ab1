#include "platform/sdk/PlatformCallbackHost.h"

#include <utility>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"

namespace hb::sdk {
namespace {

Routine After(float seconds, std::function<void()> action) {
  // Never inside the call that caused it: a platform answers on a later frame.
  co_await NextFrame{};
  // The delay starts after that first frame, so 0.5 means one frame plus half a second; zero or
  // less adds no wait.
  if (seconds > 0) co_await WaitForSecondsRealtime{seconds};
  action();
}

}  // namespace

PlatformCallbackHost& PlatformCallbackHost::Current() {
  Engine& engine = Engine::Current();
  for (GameObject* root : engine.PersistentScene().RootObjects())
    if (auto* host = root->GetComponent<PlatformCallbackHost>()) return *host;
  return engine.PersistentScene().CreateObject("PlatformCallbacks").AddComponent<PlatformCallbackHost>();
}

void PlatformCallbackHost::Post(float seconds, std::function<void()> action) {
  StartCoroutine(After(seconds, std::move(action)));
}

GameObject& PlatformCallbackHost::NewChild(const char* name) {
  return GetGameObject().GetScene().CreateObject(name, &GetGameObject());
}

}  // namespace hb::sdk
