/*
 * A body is registered with the engine's physics only while enabled.
 */
#include "platform/Rigidbody.h"

#include "platform/Engine.h"

namespace hb {

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { GetEngine().Physics().Add(*this); }

void Rigidbody::OnDisable() { GetEngine().Physics().Remove(*this); }

}  // namespace hb
