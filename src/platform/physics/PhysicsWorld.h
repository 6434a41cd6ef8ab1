// The physics of one engine, stepped once a frame (Engine::Frame):
//   1. integrate: every live, non-kinematic rigid body gains gravity (when on) and moves by its
//      velocity × the frame's scaled delta;
//   2. detect: the live colliders' world boxes are swept along their widest axis to find pairs that
//      overlap and can report (at least one is a trigger, at least one has a rigid body on itself
//      or an ancestor);
//   3. dispatch: each pair that was not overlapping on the previous step calls
//      Component::OnTriggerEnter(other) on every component of both colliders' objects (and of the
//      rigid body's object when the body sits on an ancestor), disabled components included.
// A collider switched off (disabled, deactivated, destroyed) forgets its contacts, so switching it
// on again while it overlaps reports the contact anew. Contacts whose collider is switched off by
// an earlier callback in the same step are not reported.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace hb {

class Collider;
class Rigidbody;

class PhysicsWorld {
 public:
  void Step(float deltaSeconds);

  Vec3 Gravity() const { return gravity_; }
  void SetGravity(Vec3 gravity) { gravity_ = gravity; }

  int LiveColliderCount() const { return static_cast<int>(colliders_.size()); }
  int LiveBodyCount() const { return static_cast<int>(bodies_.size()); }
  int ContactCount() const { return static_cast<int>(contacts_.size()); }  // overlapping reporting pairs

 private:
  friend class Collider;
  friend class Rigidbody;
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  struct Started {
    Ref<Collider> a, b;
  };
  template <typename T>
  static void AddLive(std::vector<T*>& list, T& item);
  template <typename T>
  static void RemoveLive(std::vector<T*>& list, T& item);
  void Integrate(float deltaSeconds);
  std::vector<Started> FindNewContacts();
  void Tell(Collider& self, Collider& other);

  Vec3 gravity_{0, -9.81f, 0};
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::uint32_t lastContactId_ = 0;
  std::unordered_set<std::uint64_t> contacts_;  // pairs (low id, high id) overlapping at the last step
};

}  // namespace hb
