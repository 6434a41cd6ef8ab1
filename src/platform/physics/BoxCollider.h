// A box collider: centre and size in the object's local space. Its world box follows the
// transform's position and scale; a rotation is handled by taking the world box around the turned
// box, which is exact for quarter turns (the only rotations the scenes give colliders).
#pragma once

#include "platform/physics/Collider.h"

namespace hb {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(Vec3 center, Vec3 size, bool isTrigger = false) : center_(center), size_(size) {
    SetIsTrigger(isTrigger);
  }

  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center) { center_ = center; }
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size) { size_ = size; }

  Bounds WorldBounds() const override;

 private:
  Vec3 center_;
  Vec3 size_{1, 1, 1};
};

}  // namespace hb
