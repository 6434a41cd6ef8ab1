// The base of every collider: a trigger flag, the rigid body it moves with, and its box in world
// space. While a collider is active and enabled it is on the physics world's live list, which is
// all the physics step ever looks at (inactive colliders cost nothing per frame).
//
//   IsTrigger() / SetIsTrigger(bool)   a trigger reports overlaps instead of blocking
//   AttachedRigidbody()                the rigid body on this object or the nearest ancestor, or null
//   WorldBounds()                      the axis-aligned world box the physics step tests
//   SetEnabled(bool)                   (Component) switching a collider on while it already overlaps
//                                      another reports the contact on the next physics step (in
//                                      the same step when a trigger callback switches it on)
#pragma once

#include <cstdint>

#include "platform/physics/Bounds.h"
#include "platform/scene/Component.h"

namespace hb {

class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

  Rigidbody* AttachedRigidbody() const;
  virtual Bounds WorldBounds() const = 0;

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  std::uint32_t contactId_ = 0;  // given each time it goes live; names its contact pairs
  int liveSlot_ = -1;            // index in the physics world's live list while registered
};

}  // namespace hb
