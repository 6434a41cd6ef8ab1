// Draws one frame of the engine's scenes onto an SDL renderer: the world through the main camera,
// then the UI canvases on top, all through one letterbox (see Painter).
#pragma once

#include <SDL.h>

#include "platform/Math.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextRasterizer.h"
#include "platform/sdl/TextureCache.h"

namespace hb {

class Engine;

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, Vec2 screenSize);

  void Draw(Engine& engine);
  const Letterbox& Box() const { return painter_.Box(); }
  Painter& GetPainter() { return painter_; }
  TextRasterizer& Text() { return text_; }

 private:
  Painter painter_;
  TextureCache textures_;
  TextRasterizer text_;
};

}  // namespace hb
