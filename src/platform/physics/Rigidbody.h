// A rigid body: the object moves by its world velocity every physics step, and gravity adds to
// that velocity when switched on. A kinematic body is not moved by the physics step at all (it
// follows its parent or its own code) but still counts as the body that lets its colliders report
// trigger contacts. A moving body under a moving parent moves by both (its own velocity on top of
// what the parent carries it), so a column dropping off the scrolling map keeps scrolling with it.
//
//   Velocity() / SetVelocity(v)          world units per second
//   UseGravity() / SetUseGravity(bool)   gravity is the physics world's (0, -9.81, 0) by default
//   IsKinematic() / SetIsKinematic(bool)
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace hb {

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  Vec3 Velocity() const { return velocity_; }
  void SetVelocity(Vec3 velocity) { velocity_ = velocity; }
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool on) { useGravity_ = on; }
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on) { isKinematic_ = on; }

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  Vec3 velocity_;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int liveSlot_ = -1;
};

}  // namespace hb
