// An axis-aligned box in world space: centre and full size. Colliders report theirs for the
// physics step's overlap tests.
#pragma once

#include "platform/scene/Math.h"

namespace hb {

struct Bounds {
  Vec3 center;
  Vec3 size;

  Vec3 Min() const { return center - size * 0.5f; }
  Vec3 Max() const { return center + size * 0.5f; }
  // Touching faces do not count: two columns placed side by side must not report a contact.
  bool Intersects(const Bounds& other) const {
    Vec3 a0 = Min(), a1 = Max(), b0 = other.Min(), b1 = other.Max();
    return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y && a0.z < b1.z && b0.z < a1.z;
  }
  bool Contains(Vec3 p) const {
    Vec3 a0 = Min(), a1 = Max();
    return p.x >= a0.x && p.x <= a1.x && p.y >= a0.y && p.y <= a1.y && p.z >= a0.z && p.z <= a1.z;
  }
};

}  // namespace hb
