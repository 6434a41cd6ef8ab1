// A camera's view of the world as screen units: perspective (vertical field of view) or
// orthographic, looking down the camera object's +z with +y up, onto a screen of the given size
// (origin bottom-left, as the engine's screen). Polygons are clipped at the near plane before
// they are projected, so geometry passing beside or behind the camera never folds over the view.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/sdl/Painter.h"

namespace hb {

class Camera;

struct WorldVertex {
  Vec3 position;  // world
  Vec2 uv;
};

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

  Vec3 ToView(Vec3 world) const;                 // camera space: x right, y up, z forward
  std::optional<Vec2> ToScreen(Vec3 world) const;  // nothing when before the near plane
  Vec2 ViewToScreen(Vec3 view) const;
  // Screen units per world unit at view depth `z` (for billboards).
  float ScreenScaleAt(float z) const;

  // The polygon clipped to the view depth range and projected; empty when nothing is left.
  // `depth` receives the farthest view depth of what was kept (the painter's sort key).
  std::vector<PaintVertex> Project(std::span<const WorldVertex> polygon, Color color, float* depth) const;

  Vec3 CameraPosition() const { return position_; }
  Vec3 Forward() const { return rotation_ * Vec3{0, 0, 1}; }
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
