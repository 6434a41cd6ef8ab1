#include "platform/sdl/SceneRenderer.h"

#include "platform/Engine.h"

namespace hb {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Vec2 screenSize)
    : painter_(renderer, screenSize), textures_(renderer), text_(renderer) {}

void SceneRenderer::Draw(Engine& engine) {
  painter_.SetReferenceSize(engine.Input().ScreenSize());
  painter_.BeginFrame({0.19f, 0.3f, 0.47f, 1});
  painter_.EndFrame();
  textures_.EndFrame();
  text_.EndFrame();
}

}  // namespace hb
