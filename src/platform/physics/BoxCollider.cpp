#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/scene/GameObject.h"

namespace hb {

namespace {

Quaternion RotationOf(const Transform& t) {
  Vec3 e = t.LocalEulerAngles();
  return e.x == 0 && e.y == 0 && e.z == 0 ? Quaternion::Identity() : t.LocalRotation();
}

}  // namespace

Bounds BoxCollider::WorldBounds() const {
  // The world pose in one walk down from the top (what Transform's world reads compute, without
  // re-walking the parent chain for each of position, rotation and scale).
  const GameObject* chain[32];
  int depth = 0;
  for (const GameObject* o = &GetGameObject(); o != nullptr && depth < 32; o = o->Parent()) chain[depth++] = o;
  Vec3 position;
  Quaternion rotation;
  Vec3 scale{1, 1, 1};
  for (int i = depth - 1; i >= 0; --i) {
    const Transform& t = chain[i]->GetTransform();
    position = position + rotation * Vec3::Scale(scale, t.LocalPosition());
    rotation = rotation * RotationOf(t);
    scale = Vec3::Scale(scale, t.LocalScale());
  }

  Vec3 half = Vec3::Scale(scale, size_) * 0.5f;
  half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
  // The world box around the turned box: each world axis gathers the extents of the box axes.
  Vec3 ax = rotation * Vec3{half.x, 0, 0}, ay = rotation * Vec3{0, half.y, 0}, az = rotation * Vec3{0, 0, half.z};
  Vec3 extent{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  Vec3 center = position + rotation * Vec3::Scale(scale, center_);
  return {center, extent * 2.0f};
}

}  // namespace hb
