#include "platform/sdl/WorldProjection.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"

namespace hb {

WorldProjection::WorldProjection(Vec3 cameraPosition, Quaternion cameraRotation, Lens lens, Vec2 screenSize)
    : position_(cameraPosition), rotation_(cameraRotation), inverse_(cameraRotation.Inverse()), lens_(lens),
      screen_(screenSize) {
  float half = std::clamp(lens_.fieldOfView, 1.0f, 179.0f) * 0.5f * Quaternion::kDegToRad;
  focal_ = 1.0f / std::tan(half);
  lens_.nearPlane = std::max(lens_.nearPlane, 1e-3f);
}

WorldProjection WorldProjection::Of(const Camera& camera, Vec2 screenSize) {
  const Transform& t = camera.GetGameObject().GetTransform();
  return WorldProjection(t.Position(), t.Rotation(),
                         {camera.Orthographic(), camera.FieldOfView(), camera.OrthographicSize(),
                          camera.NearClipPlane(), camera.FarClipPlane()},
                         screenSize);
}

Vec3 WorldProjection::ToView(Vec3 world) const { return inverse_ * (world - position_); }

Vec2 WorldProjection::ViewToScreen(Vec3 v) const {
  float aspect = screen_.y > 0 ? screen_.x / screen_.y : 1;
  float nx, ny;
  if (lens_.orthographic) {
    float size = lens_.orthographicSize > 0 ? lens_.orthographicSize : 1;
    nx = v.x / (size * aspect);
    ny = v.y / size;
  } else {
    nx = v.x * focal_ / (aspect * v.z);
    ny = v.y * focal_ / v.z;
  }
  return {(nx + 1) * 0.5f * screen_.x, (ny + 1) * 0.5f * screen_.y};
}

std::optional<Vec2> WorldProjection::ToScreen(Vec3 world) const {
  Vec3 v = ToView(world);
  if (v.z < lens_.nearPlane) return std::nullopt;
  return ViewToScreen(v);
}

float WorldProjection::ScreenScaleAt(float z) const {
  if (lens_.orthographic) return screen_.y * 0.5f / (lens_.orthographicSize > 0 ? lens_.orthographicSize : 1);
  return z > 0 ? screen_.y * 0.5f * focal_ / z : 0;
}

std::vector<PaintVertex> WorldProjection::Project(std::span<const WorldVertex> polygon, Color color,
                                                  float* depth) const {
  struct ViewVertex {
    Vec3 v;
    Vec2 uv;
  };
  std::vector<ViewVertex> kept;
  kept.reserve(polygon.size() + 2);
  for (const WorldVertex& w : polygon) kept.push_back({ToView(w.position), w.uv});

  // Sutherland-Hodgman against the near plane, then against the far plane.
  auto clip = [](std::vector<ViewVertex>& poly, float plane, bool keepAbove) {
    std::vector<ViewVertex> out;
    out.reserve(poly.size() + 2);
    auto inside = [&](const ViewVertex& p) { return keepAbove ? p.v.z >= plane : p.v.z <= plane; };
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const ViewVertex& a = poly[i];
      const ViewVertex& b = poly[(i + 1) % poly.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) {
        float t = (plane - a.v.z) / (b.v.z - a.v.z);
        out.push_back({a.v + (b.v - a.v) * t, a.uv + (b.uv - a.uv) * t});
      }
    }
    poly.swap(out);
  };
  clip(kept, lens_.nearPlane, true);
  if (kept.size() >= 3) clip(kept, lens_.farPlane, false);
  std::vector<PaintVertex> projected;
  if (kept.size() < 3) return projected;
  float farthest = 0;
  projected.reserve(kept.size());
  for (const ViewVertex& k : kept) {
    farthest = std::max(farthest, k.v.z);
    projected.push_back({ViewToScreen(k.v), color, k.uv});
  }
  if (depth != nullptr) *depth = farthest;
  return projected;
}

}  // namespace hb
