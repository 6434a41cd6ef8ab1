// Keeps the scene object it sits on alive across scene loads, once per object name: the objects
// that carry long-lived managers get one, and a scene loaded later that brings along an object of
// the same name has that copy destroyed while it is being created.
//
// The names seen are kept for the whole run (one engine's life) and never forgotten, even when a
// recorded object is destroyed explicitly: any later object of that name is destroyed on creation.
#pragma once

#include "platform/scene/Component.h"

namespace Velvora::Utils {

class GlobalData : public hb::Component {
 public:
  void Awake() override;
  void Start() override;  // the game reads one touch only: multi-touch goes off
};

}  // namespace Velvora::Utils
