// Position, rotation and scale of a scene object relative to its parent. World values are derived
// from the parent chain on each read (scene trees here are shallow).
#pragma once

#include "platform/scene/Math.h"

namespace hb {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position) { localPosition_ = position; }
  Vec3 LocalEulerAngles() const { return localEuler_; }  // degrees
  void SetLocalEulerAngles(Vec3 degrees) { localEuler_ = degrees; }
  Quaternion LocalRotation() const { return Quaternion::FromEuler(localEuler_); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) { localScale_ = scale; }

  Vec3 Position() const;         // world position
  void SetPosition(Vec3 world);  // moves the object so that its world position is `world`
  Quaternion Rotation() const;   // world rotation
  Vec3 LossyScale() const;       // world scale, ignoring skew
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  void Translate(Vec3 delta) { localPosition_ += delta; }  // in the parent's space

  GameObject& Owner() const { return owner_; }

 private:
  GameObject& owner_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace hb
