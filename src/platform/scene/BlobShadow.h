// A soft round shadow on the ground under a caster: drawn flat at this object's position (the
// spot the caster stands on, moved by `offset`), and smaller and fainter the higher the caster
// rises above that spot, so a hop reads as height.
//
//   auto& shadow = foot.AddComponent<BlobShadow>();  shadow.caster = &model;  shadow.radius = 0.5f;
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace hb {

class BlobShadow : public Component {
 public:
  Ref<GameObject> caster;  // none: the shadow stays at full size
  float radius = 0.5f;     // world units, on the ground
  float opacity = 0.6f;    // at no height
  float fadeHeight = 3;    // height at which it is smallest and faintest
  Vec3 offset;             // from this object's position, world units

  // The shadow's radius and opacity for a caster `height` above the ground spot.
  float RadiusAt(float height) const { return radius * (1 - 0.45f * Rise(height)); }
  float OpacityAt(float height) const { return opacity * (1 - 0.75f * Rise(height)); }

 private:
  float Rise(float height) const {
    float t = fadeHeight > 0 ? height / fadeHeight : 0;
    return t < 0 ? 0 : t > 1 ? 1 : t;
  }
};

}  // namespace hb
