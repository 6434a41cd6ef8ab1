// The physics of one engine, stepped once a frame (Engine::Frame):
//   1. move: every live rigid body with a driver goes where its driver says it stands now; every
//      other live, non-kinematic one gains gravity (when on) and moves by its velocity × the
//      frame's scaled delta;
//   2. sweep: every live collider is taken to have moved in a straight line, over the step, from
//      where the step found it to where it stands after the move. Pairs that can report (at least
//      one is a trigger, at least one has a rigid body on itself or an ancestor) and whose boxes
//      overlap at some moment of that motion are found with the moment their overlap begins, so
//      an overlap that begins and ends inside one long frame is found like any other;
//   3. dispatch: in the order of those moments, each pair that was not overlapping already (at the
//      last step and still as this one began) calls Component::OnTriggerEnter(other) on every
//      component of both colliders' objects (and of the rigid body's object when the body sits on
//      an ancestor), disabled components included.
// What code moved between two steps stands where it was put when the next step begins: a shoe
// steered in Update is steered for the whole of the next step. A collider that a callback switches
// on joins the sweep from the moment of that callback, carried as its rigid body moved over the
// step, so a landing that makes the next column landable finds that column in the same long step.
// Callbacks see every object where the move left it (or where earlier callbacks put it).
// A collider switched off (disabled, deactivated, destroyed) forgets its contacts, so switching it
// on again while it overlaps reports the contact anew. Contacts whose collider is switched off by
// an earlier callback in the same step are not reported.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/physics/Bounds.h"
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

  // The first moment, as a fraction in [start, 1] of a step, at which two boxes that move in
  // straight lines over the step (a0 to a1, b0 to b1) overlap; nothing when they never do.
  // Touching faces do not count, as in Bounds::Intersects.
  static std::optional<float> FirstOverlap(const Bounds& a0, const Bounds& a1, const Bounds& b0, const Bounds& b1,
                                           float start = 0);

 private:
  friend class Collider;
  friend class Rigidbody;
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  // A live collider's motion over the step.
  struct Sweep {
    Ref<Collider> collider;
    std::uint32_t id = 0;  // its contact id when the sweep was taken: a later one is another life
    Bounds from, to;
    float start = 0;  // the moment it joined the step (0, or a callback's moment)
    bool hasBody = false;
    bool Live() const;
  };
  // A pair whose overlap begins at `at`, to be told in the order of `at` (then of `order`).
  struct Enter {
    float at = 0;
    std::uint64_t order = 0;
    Ref<Collider> a, b;
    std::uint32_t idA = 0, idB = 0;
  };
  template <typename T>
  static void AddLive(std::vector<T*>& list, T& item);
  template <typename T>
  static void RemoveLive(std::vector<T*>& list, T& item);
  void Move(float deltaSeconds);
  // Adds the pair's enter (when it begins one) and its end-of-step contact.
  void Consider(const Sweep& a, const Sweep& b, bool wasInContact);
  void FindEnters();
  void JoinSwitchedOn(float at);
  void Tell(Collider& self, Collider& other);

  Vec3 gravity_{0, -9.81f, 0};
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::uint32_t lastContactId_ = 0;
  std::unordered_set<std::uint64_t> contacts_;  // pairs (low id, high id) overlapping at the last step

  // The step under way (empty between steps).
  std::vector<Sweep> sweeps_;
  std::vector<Enter> enters_;  // a heap, earliest first
  std::uint64_t nextOrder_ = 0;
  bool dispatching_ = false;
  std::vector<Ref<Collider>> switchedOn_;  // went live during the dispatch
};

}  // namespace hb
