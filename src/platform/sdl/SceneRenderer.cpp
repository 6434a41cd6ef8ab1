#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/QualitySettings.h"
#include "platform/sdl/WorldLighting.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace hb {

SceneRenderer::SceneRenderer(Vec2 screenSize)
    : screen_(screenSize), world_(textures_, meshes_), ui_(textures_, glyphs_) {}

void SceneRenderer::Draw(Engine& engine, Vec2 output, const Button* focused) {
  Vec2 screen = engine.Input().ScreenSize();
  if (screen.x <= 0 || screen.y <= 0) screen = screen_;
  box_ = Letterbox::Fit(output, screen);
  const QualitySettings& settings = QualitySettings::Active();
  const QualityLevel& quality = settings.Current();
  Camera* camera = Camera::Main();
  std::optional<WorldProjection> projection;
  if (camera != nullptr) projection = WorldProjection::Of(*camera, screen);
  const bool sky = projection && quality.skyGradient && camera->SkyColor().has_value() &&
                   !projection->GetLens().orthographic;
  const bool bloom = settings.Bloom();
  // The UI's list before any drawing: a glyph or picture it meets for the first time goes into its
  // texture now, while no drawing is in flight. The driver makes a texture written mid-frame wait
  // for the drawing before it (on a software rasteriser, the whole world's).
  glyphs_.BeginFrame();
  ui_.Collect(engine, box_, uiList_);
  if (const RectTransform* rect = focused ? focused->GetGameObject().GetComponent<RectTransform>() : nullptr) {
    Rect r = rect->ScreenRect();
    float w = 6;  // screen units
    ui_.FillRect({r.x - w, r.y - w, r.width + 2 * w, w}, kFocusOutline);
    ui_.FillRect({r.x - w, r.y + r.height, r.width + 2 * w, w}, kFocusOutline);
    ui_.FillRect({r.x - w, r.y, w, r.height}, kFocusOutline);
    ui_.FillRect({r.x + r.width, r.y, w, r.height}, kFocusOutline);
  }

  gl_.BeginFrame({.width = static_cast<int>(output.x),
                  .height = static_cast<int>(output.y),
                  .samples = quality.msaaSamples,
                  .bloom = bloom,
                  .sky = sky});

  const Rect game = box_.Viewport();
  // Wider than the screen: the world spans the width, at the game area's height.
  worldViewport_ = output.x > game.width + 1 ? Rect{0, game.y, output.x, game.height} : game;
  if (projection) {
    const Color background = camera->BackgroundColor();
    // With a sky the renderer clears the world's viewport for it.
    if (!sky) gl_.Clear(worldViewport_, background);
    if (!quality.skyGradient && camera->GroundColor()) ClearGround(*projection, *camera);
    const float aspect = worldViewport_.width / worldViewport_.height;
    world_.Collect(engine, *projection, aspect, worldList_);
    // The view's edges, for the sky: a wider viewport sees more to the sides, the same height.
    const float tanHalf = std::tan(projection->GetLens().fieldOfView * 0.5f * Quaternion::kDegToRad);
    gl_.DrawWorld(worldList_, {.viewProjection = projection->ViewProjection(aspect),
                               .eye = projection->CameraPosition(),
                               .fog = background,
                               .shading = quality.faceShading,
                               .viewport = worldViewport_,
                               .skyTop = sky ? camera->SkyColor() : std::nullopt,
                               .forward = projection->Forward(),
                               .right = projection->Right() * (tanHalf * aspect),
                               .up = projection->Up() * tanHalf,
                               .ground = sky ? camera->GroundColor() : std::nullopt,
                               .groundHeight = camera->GroundHeight()});
    if (bloom) gl_.Bloom(worldViewport_);
  } else {
    gl_.Clear(game, kNoCameraBackground);
  }

  gl_.DrawUi(uiList_);
  gl_.EndFrame();
  textures_.EndFrame();
  meshes_.EndFrame();
}

// Without the sky's pass, what lies below the horizon is the ground in one colour, as it looks a
// little way off.
void SceneRenderer::ClearGround(const WorldProjection& projection, const Camera& camera) {
  const WorldProjection::Lens& lens = projection.GetLens();
  if (lens.orthographic || camera.GroundHeight() >= projection.CameraPosition().y) return;
  // The horizon: where a far point straight ahead at the eye's height lands.
  Vec3 ahead = projection.Forward();
  ahead.y = 0;
  if (ahead.Length() < 1e-4f) return;
  const Vec3 view = projection.ToView(projection.CameraPosition() + ahead * (1000 / ahead.Length()));
  if (view.z <= 0) return;
  const float ndcY = view.y / (view.z * std::tan(lens.fieldOfView * 0.5f * Quaternion::kDegToRad));
  const float row = std::clamp(worldViewport_.y + (1 - ndcY) * 0.5f * worldViewport_.height, worldViewport_.y,
                               worldViewport_.y + worldViewport_.height);
  const Color ground = *camera.GroundColor(), fog = camera.BackgroundColor();
  const float f = WorldLighting::Fog(50);
  gl_.Clear(
      {worldViewport_.x, row, worldViewport_.width, worldViewport_.y + worldViewport_.height - row},
      {ground.r + (fog.r - ground.r) * f, ground.g + (fog.g - ground.g) * f, ground.b + (fog.b - ground.b) * f, 1});
}

}  // namespace hb
