#include "platform/BoxCollider.h"

#include <cmath>

#include "platform/GameObject.h"

namespace hb {

Bounds BoxCollider::WorldBounds() const {
  const Transform& transform = GetTransform();
  Vec3 half = Vec3::Scale(transform.LossyScale(), size_) * 0.5f;
  half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
  Quaternion rotation = transform.Rotation();
  // The world box around the turned box: each world axis gathers the extents of the box axes.
  Vec3 ax = rotation * Vec3{half.x, 0, 0}, ay = rotation * Vec3{0, half.y, 0}, az = rotation * Vec3{0, 0, half.z};
  Vec3 extent{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  return {transform.TransformPoint(center_), extent * 2.0f};
}

}  // namespace hb
