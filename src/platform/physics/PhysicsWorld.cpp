#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/internal/CallbackGuard.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace hb {

namespace {

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

Bounds Lerp(const Bounds& from, const Bounds& to, float t) {
  return {from.center + (to.center - from.center) * t, from.size + (to.size - from.size) * t};
}

// The box that holds both ends of a sweep (and so the whole of it).
Bounds Hull(const Bounds& a, const Bounds& b) {
  const Vec3 a0 = a.Min(), a1 = a.Max(), b0 = b.Min(), b1 = b.Max();
  const Vec3 low{std::min(a0.x, b0.x), std::min(a0.y, b0.y), std::min(a0.z, b0.z)};
  const Vec3 high{std::max(a1.x, b1.x), std::max(a1.y, b1.y), std::max(a1.z, b1.z)};
  return {(low + high) * 0.5f, high - low};
}

float Along(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Earliest first; among equal moments, in the order they were found.
bool Later(const auto& a, const auto& b) { return a.at != b.at ? a.at > b.at : a.order > b.order; }

}  // namespace

template <typename T>
void PhysicsWorld::AddLive(std::vector<T*>& list, T& item) {
  if (item.liveSlot_ >= 0) return;
  item.liveSlot_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <typename T>
void PhysicsWorld::RemoveLive(std::vector<T*>& list, T& item) {
  if (item.liveSlot_ < 0) return;
  T* last = list.back();
  list[item.liveSlot_] = last;
  last->liveSlot_ = item.liveSlot_;
  list.pop_back();
  item.liveSlot_ = -1;
}

void PhysicsWorld::Add(Collider& collider) {
  collider.contactId_ = ++lastContactId_;
  AddLive(colliders_, collider);
  if (dispatching_) switchedOn_.emplace_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
  RemoveLive(colliders_, collider);
  // Its contacts end here, so switching it on again while it overlaps reports them anew.
  const std::uint32_t id = collider.contactId_;
  std::erase_if(contacts_, [id](std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32) == id || static_cast<std::uint32_t>(key) == id;
  });
  collider.contactId_ = 0;
}

void PhysicsWorld::Add(Rigidbody& body) {
  body.stepped_ = false;  // it was not there when the step under way (if any) began
  AddLive(bodies_, body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
  body.stepped_ = false;
  RemoveLive(bodies_, body);
}

bool PhysicsWorld::Sweep::Live() const { return collider && collider->contactId_ == id && id != 0; }

std::optional<float> PhysicsWorld::FirstOverlap(const Bounds& a0, const Bounds& a1, const Bounds& b0, const Bounds& b1,
                                                float start) {
  // On each axis the boxes overlap while b.max - a.min > 0 and a.max - b.min > 0; both gaps change
  // linearly over the step, so each keeps the overlap to one side of one moment.
  float lo = start, hi = 1;
  auto keepPositive = [&lo, &hi](float atStart, float atEnd) {
    const float slope = atEnd - atStart;
    if (slope > 0)
      lo = std::max(lo, -atStart / slope);
    else if (slope < 0)
      hi = std::min(hi, atStart / -slope);
    else if (atStart <= 0)
      hi = -1;
  };
  const Vec3 a0min = a0.Min(), a0max = a0.Max(), a1min = a1.Min(), a1max = a1.Max();
  const Vec3 b0min = b0.Min(), b0max = b0.Max(), b1min = b1.Min(), b1max = b1.Max();
  for (int axis = 0; axis < 3; ++axis) {
    keepPositive(Along(b0max, axis) - Along(a0min, axis), Along(b1max, axis) - Along(a1min, axis));
    keepPositive(Along(a0max, axis) - Along(b0min, axis), Along(a1max, axis) - Along(b1min, axis));
  }
  if (lo > hi) return std::nullopt;
  // The limits are strict: a span of one moment is two boxes that only touch then.
  const float middle = (lo + hi) / 2;
  if (!Lerp(a0, a1, middle).Intersects(Lerp(b0, b1, middle))) return std::nullopt;
  return lo;
}

void PhysicsWorld::Step(float deltaSeconds) {
  // Where every live collider and body stands as the step begins.
  sweeps_.clear();
  sweeps_.reserve(colliders_.size());
  for (Collider* collider : colliders_)
    sweeps_.push_back(
        {collider, collider->contactId_, collider->WorldBounds(), {}, 0, collider->AttachedRigidbody() != nullptr});
  for (Rigidbody* body : bodies_) {
    body->stepStart_ = body->GetTransform().Position();
    body->stepped_ = true;
  }
  Move(deltaSeconds);
  for (Sweep& sweep : sweeps_)
    if (sweep.Live()) sweep.to = sweep.collider->WorldBounds();
  FindEnters();

  dispatching_ = true;
  while (!enters_.empty()) {
    std::pop_heap(enters_.begin(), enters_.end(), [](const Enter& a, const Enter& b) { return Later(a, b); });
    Enter enter = std::move(enters_.back());
    enters_.pop_back();
    // An earlier callback may have switched either side off: its contacts are gone.
    auto live = [&enter] {
      return enter.a && enter.b && enter.a->contactId_ == enter.idA && enter.b->contactId_ == enter.idB;
    };
    if (!live()) continue;
    Tell(*enter.a, *enter.b);
    if (live()) Tell(*enter.b, *enter.a);
    JoinSwitchedOn(enter.at);
  }
  dispatching_ = false;
  switchedOn_.clear();
  sweeps_.clear();
  for (Rigidbody* body : bodies_) body->stepped_ = false;
}

void PhysicsWorld::Move(float deltaSeconds) {
  std::vector<Ref<Rigidbody>> bodies(bodies_.begin(), bodies_.end());  // a driver is game code
  for (Ref<Rigidbody>& body : bodies) {
    if (!body || body->liveSlot_ < 0) continue;
    Transform& transform = body->GetTransform();
    if (body->driver_)
      if (std::optional<Vec3> at = body->driver_(); at && body) {
        transform.SetPosition(*at);
        continue;
      }
    if (!body || body->isKinematic_ || deltaSeconds <= 0) continue;
    if (body->useGravity_) body->velocity_ += gravity_ * deltaSeconds;
    transform.SetPosition(transform.Position() + body->velocity_ * deltaSeconds);
  }
}

void PhysicsWorld::Consider(const Sweep& a, const Sweep& b, bool wasInContact) {
  if (!a.collider->isTrigger_ && !b.collider->isTrigger_) return;
  if (!a.hasBody && !b.hasBody) return;
  if (&a.collider->GetGameObject() == &b.collider->GetGameObject()) return;
  const std::uint64_t key = PairKey(a.id, b.id);
  if (a.to.Intersects(b.to)) contacts_.insert(key);
  // Overlapping at the last step and still as this one began: the same contact goes on.
  if (wasInContact && a.from.Intersects(b.from)) return;
  const float start = std::max(a.start, b.start);
  // The one that joined later is where its sweep says at that moment.
  if (std::optional<float> at = FirstOverlap(a.from, a.to, b.from, b.to, start)) {
    enters_.push_back({*at, nextOrder_++, a.collider, b.collider, a.id, b.id});
    std::push_heap(enters_.begin(), enters_.end(), [](const Enter& x, const Enter& y) { return Later(x, y); });
  }
}

void PhysicsWorld::FindEnters() {
  struct Entry {
    const Sweep* sweep;
    Bounds hull;
    float lo, hi;  // span along the sort axis
  };
  std::vector<Entry> entries;
  entries.reserve(sweeps_.size());
  Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  for (const Sweep& sweep : sweeps_) {
    if (!sweep.Live()) continue;
    entries.push_back({&sweep, Hull(sweep.from, sweep.to), 0, 0});
    const Vec3 c = sweep.to.center;
    low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
    high = {std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
  }
  // Sort and sweep along the axis the boxes are most spread over (the track runs along z, the
  // columns of a row share x): only boxes whose swept spans overlap on it are compared.
  const Vec3 spread = high - low;
  const int axis = spread.z >= spread.x && spread.z >= spread.y ? 2 : spread.y >= spread.x ? 1 : 0;
  for (Entry& e : entries) {
    e.lo = Along(e.hull.Min(), axis);
    e.hi = Along(e.hull.Max(), axis);
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.lo < b.lo; });

  std::unordered_set<std::uint64_t> before;
  before.swap(contacts_);
  for (std::size_t i = 0; i < entries.size(); ++i)
    for (std::size_t j = i + 1; j < entries.size() && entries[j].lo < entries[i].hi; ++j) {
      const Sweep& a = *entries[i].sweep;
      const Sweep& b = *entries[j].sweep;
      if (!entries[i].hull.Intersects(entries[j].hull)) continue;
      Consider(a, b, before.contains(PairKey(a.id, b.id)));
    }
}

// Colliders that callbacks switched on at moment `at` sweep from where their rigid body carried
// them by then (the body's motion over the whole step, taken back by what is left of it).
void PhysicsWorld::JoinSwitchedOn(float at) {
  std::vector<Ref<Collider>> joined;
  joined.swap(switchedOn_);
  for (Ref<Collider>& collider : joined) {
    if (!collider || collider->contactId_ == 0 || collider->liveSlot_ < 0) continue;
    const std::uint32_t id = collider->contactId_;
    if (std::any_of(sweeps_.begin(), sweeps_.end(),
                    [&](const Sweep& s) { return s.collider == collider && s.id == id; }))
      continue;  // already joined
    Rigidbody* body = collider->AttachedRigidbody();
    const Vec3 moved = body != nullptr && body->stepped_ ? body->GetTransform().Position() - body->stepStart_ : Vec3{};
    const Bounds to = collider->WorldBounds();
    Sweep sweep{collider, id, {to.center - moved, to.size}, to, at, body != nullptr};
    for (const Sweep& other : sweeps_)
      if (other.Live() && other.collider != sweep.collider) Consider(sweep, other, false);
    sweeps_.push_back(std::move(sweep));
  }
}

// Tells every component of `self`'s object, and of its rigid body's object when the body sits on
// an ancestor, that `other` entered. Disabled components are told too, so that a contact can
// switch a behaviour on.
void PhysicsWorld::Tell(Collider& self, Collider& other) {
  Ref<Collider> otherRef(&other);
  GameObject& object = self.GetGameObject();
  Rigidbody* body = self.AttachedRigidbody();
  Ref<GameObject> bodyObject(body != nullptr && &body->GetGameObject() != &object ? &body->GetGameObject() : nullptr);
  for (GameObject* target : {&object, bodyObject.Get()}) {
    if (target == nullptr) continue;
    std::vector<Ref<Component>> components;
    for (const auto& component : target->Components()) components.emplace_back(component.get());
    for (Ref<Component>& component : components)
      if (component && otherRef)
        CallGuarded("OnTriggerEnter", *component, [&] { component->OnTriggerEnter(*otherRef); });
  }
}

}  // namespace hb
