/*
 * Keeps the physics world's live list in step with enabling, and looks up the rigid body afresh on
 * each call, so no cached pointer can go stale.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace hb {

Collider::Collider() = default;

Collider::~Collider() = default;

Rigidbody* Collider::AttachedRigidbody() const {
  // Starts at the collider's own object, so a body there wins over an ancestor's.
  for (GameObject* object = &GetGameObject(); object != nullptr; object = object->Parent())
    if (Rigidbody* body = object->GetComponent<Rigidbody>()) return body;
  return nullptr;
}

void Collider::OnEnable() { GetEngine().Physics().Add(*this); }

void Collider::OnDisable() { GetEngine().Physics().Remove(*this); }

}  // namespace hb
