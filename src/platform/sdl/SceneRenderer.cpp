#include "platform/sdl/SceneRenderer.h"

#include "platform/ui/Button.h"
#include "platform/scene/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/Engine.h"
#include "platform/scene/QualitySettings.h"

namespace hb {

SceneRenderer::SceneRenderer(Vec2 screenSize) : screen_(screenSize), world_(textures_), ui_(textures_, glyphs_) {}

void SceneRenderer::Draw(Engine& engine, Vec2 output, const Button* focused) {
  Vec2 screen = engine.Input().ScreenSize();
  if (screen.x <= 0 || screen.y <= 0) screen = screen_;
  box_ = Letterbox::Fit(output, screen);
  const QualitySettings& settings = QualitySettings::Active();
  const QualityLevel& quality = settings.Current();
  const bool bloom = settings.Bloom();
  gl_.BeginFrame({.width = static_cast<int>(output.x),
                  .height = static_cast<int>(output.y),
                  .samples = quality.msaaSamples,
                  .bloom = bloom});
  glyphs_.BeginFrame();

  Camera* camera = Camera::Main();
  const Rect game = box_.Viewport();
  // Wider than the screen: the world spans the width, at the game area's height.
  worldViewport_ = output.x > game.width + 1 ? Rect{0, game.y, output.x, game.height} : game;
  if (camera != nullptr) {
    const WorldProjection projection = WorldProjection::Of(*camera, screen);
    const Color background = camera->BackgroundColor();
    gl_.Clear(worldViewport_, background);
    world_.Collect(engine, projection, worldList_);
    gl_.DrawWorld(worldList_, {.viewProjection = projection.ViewProjection(worldViewport_.width / worldViewport_.height),
                               .eye = projection.CameraPosition(),
                               .fog = background,
                               .shading = quality.faceShading,
                               .viewport = worldViewport_});
    if (bloom) gl_.Bloom(worldViewport_);
  } else {
    gl_.Clear(game, kNoCameraBackground);
  }

  ui_.Collect(engine, box_, uiList_);
  if (const RectTransform* rect = focused ? focused->GetGameObject().GetComponent<RectTransform>() : nullptr) {
    Rect r = rect->ScreenRect();
    float w = 6;  // screen units
    ui_.FillRect({r.x - w, r.y - w, r.width + 2 * w, w}, kFocusOutline);
    ui_.FillRect({r.x - w, r.y + r.height, r.width + 2 * w, w}, kFocusOutline);
    ui_.FillRect({r.x - w, r.y, w, r.height}, kFocusOutline);
    ui_.FillRect({r.x + r.width, r.y, w, r.height}, kFocusOutline);
  }
  gl_.DrawUi(uiList_);
  gl_.EndFrame();
  textures_.EndFrame();
}

}  // namespace hb
