// The static current instance of a scene controller or manager, read through its Instance():
//
//   static inline SceneInstance<GameManager> _instance;
//   void Awake()     { if (!_instance.Claim(*this)) return; ... }   the first one created claims it
//   void OnDestroy() { _instance.Release(*this); }
//
// A second one created while the first is live destroys its own scene object (at the end of the
// frame) and never becomes the instance. The handle is weak, so an instance destroyed or unloaded
// with its scene reads as gone even without Release; Release makes it gone from OnDestroy on.
#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"

namespace Velvora::Utils {

template <typename T>
class SceneInstance {
 public:
  T* Get() const { return instance_.Get(); }
  bool Is(const T& candidate) const { return instance_.Get() == &candidate; }

  // True when `self` is (now) the instance; false when another live one holds it, in which case
  // `self`'s object is on its way out.
  bool Claim(T& self) {
    if (T* other = instance_.Get(); other && other != &self) {
      hb::Destroy(self.GetGameObject());
      return false;
    }
    instance_ = &self;
    return true;
  }
  void Release(const T& self) {
    if (Is(self)) instance_.Reset();
  }

 private:
  hb::Ref<T> instance_;
};

}  // namespace Velvora::Utils
