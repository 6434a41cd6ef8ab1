#include "platform/sdl/SceneRenderer.h"

#include "platform/ui/Button.h"
#include "platform/scene/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/Engine.h"

namespace hb {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Vec2 screenSize)
    : painter_(renderer, screenSize), textures_(renderer), text_(renderer), world_(textures_), ui_(textures_, text_) {}

void SceneRenderer::Draw(Engine& engine, const Button* focused) {
  Vec2 screen = engine.Input().ScreenSize();
  painter_.SetReferenceSize(screen);
  Camera* camera = Camera::Main();
  painter_.BeginFrame(camera != nullptr ? camera->BackgroundColor() : kNoCameraBackground);
  if (camera != nullptr) world_.Draw(engine, WorldProjection::Of(*camera, screen), painter_);
  ui_.Draw(engine, painter_);
  if (const RectTransform* rect = focused ? focused->GetGameObject().GetComponent<RectTransform>() : nullptr) {
    Rect r = rect->ScreenRect();
    float w = 6;  // screen units
    painter_.FillRect({r.x - w, r.y - w, r.width + 2 * w, w}, kFocusOutline);
    painter_.FillRect({r.x - w, r.y + r.height, r.width + 2 * w, w}, kFocusOutline);
    painter_.FillRect({r.x - w, r.y, w, r.height}, kFocusOutline);
    painter_.FillRect({r.x + r.width, r.y, w, r.height}, kFocusOutline);
  }
  painter_.EndFrame();
  textures_.EndFrame();
  text_.EndFrame();
}

}  // namespace hb
