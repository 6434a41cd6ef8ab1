/*
 * Enabling a body registers it with its engine's physics world; disabling takes it off.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/scene/Engine.h"

namespace hb {

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { GetEngine().Physics().Add(*this); }

void Rigidbody::OnDisable() { GetEngine().Physics().Remove(*this); }

}  // namespace hb
