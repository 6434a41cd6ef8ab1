// Draws one frame of the engine's scenes onto an SDL renderer: the clear colour and the world
// through the main camera, then the UI canvases on top — all through one letterbox (see Painter),
// so the 3-D view and the UI keep their shape at any output size.
#pragma once

#include <SDL.h>

#include "platform/scene/Math.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextRasterizer.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/WorldRenderer.h"

namespace hb {

class Button;
class Engine;

class SceneRenderer {
 public:
  // Shown when no camera is active (the boot scene, a menu made only of UI).
  static constexpr Color kNoCameraBackground{0.08f, 0.08f, 0.1f, 1};
  static constexpr Color kFocusOutline{1, 0.85f, 0.2f, 1};

  SceneRenderer(SDL_Renderer* renderer, Vec2 screenSize);

  // `focused`, when given, is outlined on top of everything (the keyboard's focus).
  void Draw(Engine& engine, const Button* focused = nullptr);
  const Letterbox& Box() const { return painter_.Box(); }
  int WorldPolygonsLastFrame() const { return world_.PolygonsLastFrame(); }

 private:
  Painter painter_;
  TextureCache textures_;
  TextRasterizer text_;
  WorldRenderer world_;
  UiRenderer ui_;
};

}  // namespace hb
