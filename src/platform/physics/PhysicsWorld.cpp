#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/internal/CallbackGuard.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace hb {

namespace {

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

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

void PhysicsWorld::Add(Rigidbody& body) { AddLive(bodies_, body); }

void PhysicsWorld::Remove(Rigidbody& body) { RemoveLive(bodies_, body); }

void PhysicsWorld::Step(float deltaSeconds) {
  Integrate(deltaSeconds);
  for (Started& pair : FindNewContacts()) {
    // An earlier callback of this step may have switched either side off: its contacts are gone.
    if (!pair.a || !pair.b || pair.a->contactId_ == 0 || pair.b->contactId_ == 0) continue;
    Tell(*pair.a, *pair.b);
    if (!pair.a || !pair.b || pair.a->contactId_ == 0 || pair.b->contactId_ == 0) continue;
    Tell(*pair.b, *pair.a);
  }
}

void PhysicsWorld::Integrate(float deltaSeconds) {
  if (deltaSeconds <= 0) return;
  for (Rigidbody* body : bodies_) {
    if (body->isKinematic_) continue;
    if (body->useGravity_) body->velocity_ += gravity_ * deltaSeconds;
    Transform& transform = body->GetTransform();
    transform.SetPosition(transform.Position() + body->velocity_ * deltaSeconds);
  }
}

std::vector<PhysicsWorld::Started> PhysicsWorld::FindNewContacts() {
  struct Entry {
    Collider* collider;
    Bounds bounds;
    float lo, hi;  // span along the sweep axis
    bool hasBody;
  };
  std::vector<Entry> entries;
  entries.reserve(colliders_.size());
  Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  for (Collider* collider : colliders_) {
    Bounds bounds = collider->WorldBounds();
    entries.push_back({collider, bounds, 0, 0, collider->AttachedRigidbody() != nullptr});
    low = {std::min(low.x, bounds.center.x), std::min(low.y, bounds.center.y), std::min(low.z, bounds.center.z)};
    high = {std::max(high.x, bounds.center.x), std::max(high.y, bounds.center.y), std::max(high.z, bounds.center.z)};
  }
  // Sort and sweep along the axis the boxes are most spread over (the track runs along z, the
  // columns of a row share x): only boxes whose spans overlap on it are compared.
  Vec3 spread = high - low;
  int axis = spread.z >= spread.x && spread.z >= spread.y ? 2 : spread.y >= spread.x ? 1 : 0;
  auto along = [axis](Vec3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
  for (Entry& e : entries) {
    e.lo = along(e.bounds.Min());
    e.hi = along(e.bounds.Max());
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.lo < b.lo; });

  std::unordered_set<std::uint64_t> overlapping;
  std::vector<Started> started;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& a = entries[i];
    for (std::size_t j = i + 1; j < entries.size() && entries[j].lo < a.hi; ++j) {
      const Entry& b = entries[j];
      if (!a.collider->isTrigger_ && !b.collider->isTrigger_) continue;
      if (!a.hasBody && !b.hasBody) continue;
      if (&a.collider->GetGameObject() == &b.collider->GetGameObject()) continue;
      if (!a.bounds.Intersects(b.bounds)) continue;
      std::uint64_t key = PairKey(a.collider->contactId_, b.collider->contactId_);
      overlapping.insert(key);
      if (!contacts_.contains(key)) started.push_back({a.collider, b.collider});
    }
  }
  contacts_ = std::move(overlapping);
  return started;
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
