// The cross-promotion kit's own singleton bases. They behave as the shared ones do (see
// utils/SingletonMono.h), except that `instance()` does not ask whether the game is playing.
// Nothing in the game derives from them; they are kept for the kit's screens.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "utils/Singleton.h"
#include "utils/SingletonMono.h"

namespace Velvora::CrossPromotion {

template <typename T>
class SingletonCpro : public hb::Component {
 public:
  static T* Instance() { return Utils::FindOrCreateInstance(singleton); }
  static T* instance() { return Instance(); }
  static bool IsInstanceValid() { return singleton.Get() != nullptr; }

 protected:
  SingletonCpro() = default;

 private:
  static inline hb::Ref<T> singleton;
};

// A plain object made on first access; the same behaviour as the shared base.
template <typename T>
using Singleton = Utils::Singleton<T>;

}  // namespace Velvora::CrossPromotion
