#include "platform/sdl/SceneRenderer.h"

#include "platform/Camera.h"
#include "platform/Engine.h"

namespace hb {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Vec2 screenSize)
    : painter_(renderer, screenSize), textures_(renderer), text_(renderer), world_(textures_), ui_(textures_, text_) {}

void SceneRenderer::Draw(Engine& engine) {
  Vec2 screen = engine.Input().ScreenSize();
  painter_.SetReferenceSize(screen);
  Camera* camera = Camera::Main();
  painter_.BeginFrame(camera != nullptr ? camera->BackgroundColor() : kNoCameraBackground);
  if (camera != nullptr) world_.Draw(engine, WorldProjection::Of(*camera, screen), painter_);
  ui_.Draw(engine, painter_);
  painter_.EndFrame();
  textures_.EndFrame();
  text_.EndFrame();
}

}  // namespace hb
