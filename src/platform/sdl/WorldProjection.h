// A camera's view of the world as screen units: perspective (vertical field of view) or
// orthographic, looking down the camera object's +z with +y up, onto a screen of the given size
// (origin bottom-left, as the engine's screen). The renderer draws with its view-projection
// matrix; code that needs to know where something lands on the screen (tests, effects) projects
// points with the same numbers.
#pragma once

#include <array>
#include <optional>

#include "platform/scene/Math.h"

namespace hb {

class Camera;

class WorldProjection {
 public:
  struct Lens {
    bool orthographic = false;
    float fieldOfView = 60;      // degrees, vertical
    float orthographicSize = 5;  // half the view height in world units
    float nearPlane = 0.3f;
    float farPlane = 1000;
  };

  WorldProjection(Vec3 cameraPosition, Quaternion cameraRotation, Lens lens, Vec2 screenSize);
  static WorldProjection Of(const Camera& camera, Vec2 screenSize);

  Vec3 ToView(Vec3 world) const;                   // camera space: x right, y up, z forward
  std::optional<Vec2> ToScreen(Vec3 world) const;  // nothing when before the near plane
  Vec2 ViewToScreen(Vec3 view) const;
  // Screen units per world unit at view depth `z` (for billboards).
  float ScreenScaleAt(float z) const;

  // World to GL clip space for a viewport of `aspect` (width / height), column-major. A viewport
  // wider than the screen sees more to the sides and the same height.
  std::array<float, 16> ViewProjection(float aspect) const;

  Vec3 CameraPosition() const { return position_; }
  Vec3 Forward() const { return rotation_ * Vec3{0, 0, 1}; }
  Vec3 Right() const { return rotation_ * Vec3{1, 0, 0}; }
  Vec3 Up() const { return rotation_ * Vec3{0, 1, 0}; }
  const Lens& GetLens() const { return lens_; }

 private:
  Vec3 position_;
  Quaternion rotation_;
  Quaternion inverse_;
  Lens lens_;
  Vec2 screen_;
  float focal_ = 1;  // 1 / tan(fov / 2)
};

}  // namespace hb
