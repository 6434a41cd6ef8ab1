// A rigid body: the object moves by its world velocity every physics step, and gravity adds to
// that velocity when switched on. A kinematic body is not moved by the physics step at all (it
// follows its parent or its own code) but still counts as the body that lets its colliders report
// trigger contacts. A moving body under a moving parent moves by both (its own velocity on top of
// what the parent carries it), so a column dropping off the scrolling map keeps scrolling with it.
//
//   Velocity() / SetVelocity(v)          world units per second
//   UseGravity() / SetUseGravity(bool)   gravity is the physics world's (0, -9.81, 0) by default
//   IsKinematic() / SetIsKinematic(bool)
//   SetDriver(driver)                    the body follows a path of its own instead (below)
#pragma once

#include <functional>
#include <optional>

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

  // A body that follows a path of its own (a clock, say) rather than its velocity: every physics
  // step asks the driver where the body stands now, in world space, and moves it there, so its
  // colliders are swept along the way like a body moved by its velocity. A driver that answers
  // nothing leaves that step to the velocity. The driver runs at the start of the physics step.
  using Driver = std::function<std::optional<Vec3>()>;
  void SetDriver(Driver driver) { driver_ = std::move(driver); }

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  Vec3 velocity_;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  Driver driver_;
  int liveSlot_ = -1;
  bool stepped_ = false;  // live when the step under way began, at stepStart_ (world)
  Vec3 stepStart_;
};

}  // namespace hb
