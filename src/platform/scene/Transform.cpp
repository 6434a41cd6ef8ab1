/*
 * Derives world values by recursing through the parents up to an object that has none, storing
 * only local values. Points are scaled, then rotated, then moved, and the inverse undoes these in
 * reverse order.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"

namespace hb {

Vec3 Transform::Position() const {
  GameObject* parent = owner_.Parent();
  return parent ? parent->GetTransform().TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  GameObject* parent = owner_.Parent();
  localPosition_ = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
  GameObject* parent = owner_.Parent();
  return parent ? parent->GetTransform().Rotation() * LocalRotation() : LocalRotation();
}

Vec3 Transform::LossyScale() const {
  GameObject* parent = owner_.Parent();
  return parent ? Vec3::Scale(parent->GetTransform().LossyScale(), localScale_) : localScale_;
}

// With no rotation, scale 2 and position x = 5, local x = 1 becomes 7; the inverse gives (7 - 5) /
// 2 = 1.
Vec3 Transform::TransformPoint(Vec3 local) const { return Position() + Rotation() * Vec3::Scale(LossyScale(), local); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 scale = LossyScale();
  Vec3 unrotated = Rotation().Inverse() * (world - Position());
  // An axis scaled to zero has no inverse, so it yields 0 instead of dividing by zero.
  auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {divide(unrotated.x, scale.x), divide(unrotated.y, scale.y), divide(unrotated.z, scale.z)};
}

}  // namespace hb
