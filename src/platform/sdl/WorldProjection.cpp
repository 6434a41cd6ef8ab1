/*
 * Turns world points into screen positions, and builds the matching clip-space matrix, from one
 * camera pose and lens. The constructor settles the inverse rotation, focal length and near plane,
 * and the later queries only read them. A point goes through ToView, then ViewToScreen scales it
 * and, in perspective, divides by depth. ViewProjection packs the same steps into one matrix, so
 * the two agree when its aspect equals the screen's.
 */
#include "platform/sdl/WorldProjection.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"

namespace hb {

WorldProjection::WorldProjection(Vec3 cameraPosition, Quaternion cameraRotation, Lens lens, Vec2 screenSize)
    : position_(cameraPosition),
      rotation_(cameraRotation),
      inverse_(cameraRotation.Inverse()),
      lens_(lens),
      screen_(screenSize) {
  // The clamp keeps the tangent finite and above zero; 60 degrees gives a half angle of 30 and a
  // focal length of about 1.732.
  float half = std::clamp(lens_.fieldOfView, 1.0f, 179.0f) * 0.5f * Quaternion::kDegToRad;
  focal_ = 1.0f / std::tan(half);
  // ToScreen rejects depths below this, so its perspective divide never meets zero.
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
    // Needs a depth above zero: ToScreen checks that first, direct callers must do so themselves.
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
  // At 60 degrees, 1920 high and depth 10: 960 * 1.732 / 10, about 166 screen units per world
  // unit.
  return z > 0 ? screen_.y * 0.5f * focal_ / z : 0;
}

std::array<float, 16> WorldProjection::ViewProjection(float aspect) const {
  aspect = aspect > 0 ? aspect : 1;
  // Far is held beyond near because the depth terms divide by their difference.
  const float n = lens_.nearPlane, f = std::max(lens_.farPlane, n + 1e-3f);
  // Rows of the projection applied to view space (x right, y up, z forward; w = z when in perspective).
  float p[4][4] = {};
  if (lens_.orthographic) {
    float size = lens_.orthographicSize > 0 ? lens_.orthographicSize : 1;
    p[0][0] = 1 / (size * aspect);
    p[1][1] = 1 / size;
    p[2][2] = 2 / (f - n);
    p[2][3] = -(f + n) / (f - n);
    p[3][3] = 1;
  } else {
    p[0][0] = focal_ / aspect;
    p[1][1] = focal_;
    p[2][2] = (f + n) / (f - n);
    // With the term above, z = n gives -n over w = n, so -1, and z = f gives f over f, so 1.
    p[2][3] = -2 * f * n / (f - n);
    p[3][2] = 1;
  }
  // View: v = inverse rotation * (world - position).
  Vec3 axes[3] = {inverse_ * Vec3{1, 0, 0}, inverse_ * Vec3{0, 1, 0}, inverse_ * Vec3{0, 0, 1}};
  float v[4][4] = {};
  for (int row = 0; row < 3; ++row) {
    float r[3] = {row == 0   ? axes[0].x
                  : row == 1 ? axes[0].y
                             : axes[0].z,
                  row == 0   ? axes[1].x
                  : row == 1 ? axes[1].y
                             : axes[1].z,
                  row == 0   ? axes[2].x
                  : row == 1 ? axes[2].y
                             : axes[2].z};
    v[row][0] = r[0], v[row][1] = r[1], v[row][2] = r[2];
    // The position is rotated too, since R * (world - position) equals R * world - R * position.
    v[row][3] = -(r[0] * position_.x + r[1] * position_.y + r[2] * position_.z);
  }
  v[3][3] = 1;
  std::array<float, 16> out{};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += p[row][k] * v[k][col];
      out[static_cast<std::size_t>(col) * 4 + row] = sum;
    }
  return out;
}

}  // namespace hb
