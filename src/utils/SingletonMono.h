// One component instance per type, found in the open scenes or created on first use.
//
//   class AnalyticService : public SingletonMono<AnalyticService> { ... };
//   AnalyticService::Instance()        the stored instance; else the first active one in the open
//                                      scenes; else a new holder object "[@AnalyticService]". Never null.
//   AnalyticService::instance()        the same, but null (creating nothing) when no game is playing
//   AnalyticService::IsInstanceValid() whether the stored instance is still alive; creates nothing
//
// The stored instance is a weak handle, so it reads as gone once its object is destroyed or
// unloaded with its scene; the next access finds or makes a new one. Nothing here keeps an object
// across scene loads: that is GlobalData's job. A component placed in a scene becomes the instance
// only when some caller first asks for it; duplicates are neither registered nor destroyed.
//
// Main thread only: finding and creating objects touch the scene. Code on other threads may only
// use an instance that already exists.
#pragma once

#include <string>

#include "platform/scene/Application.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "utils/TypeName.h"

namespace Velvora::Utils {

// The lookup behind Instance(): the stored instance; else the first active T in the open scenes;
// else a new holder object "[@T]". Stores what it found. Never null.
template <typename T>
T* FindOrCreateInstance(hb::Ref<T>& stored) {
  if (T* live = stored.Get()) return live;
  stored = hb::FindObjectOfType<T>();
  if (!stored) {
    hb::GameObject& holder = hb::GameObject::Create("[@" + std::string(TypeName<T>()) + "]");
    stored = &holder.AddComponent<T>();
  }
  return stored.Get();
}

template <typename T>
class SingletonMono : public hb::Component {
 public:
  static T* Instance() { return FindOrCreateInstance(singleton); }

  static T* instance() {
    if (!hb::Application::IsPlaying()) return nullptr;
    return Instance();
  }

  static bool IsInstanceValid() { return singleton.Get() != nullptr; }

 protected:
  SingletonMono() = default;

 private:
  static inline hb::Ref<T> singleton;
};

}  // namespace Velvora::Utils
