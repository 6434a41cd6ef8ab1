// Draws one frame of the engine's scenes with the GL renderer: the world through the main camera,
// then the UI canvases on top, then the keyboard's focus outline. The UI keeps the game's screen
// shape through the letterbox; the world fills the output's whole width when the output is wider
// than the screen (the track centred, the world going on to the sides) and the letterbox
// otherwise, so bars are left only where nothing is drawn. The quality level picks
// multisampling, bloom (none while flashing is reduced), flat or lit faces and a graded or flat sky.
//
//   SceneRenderer scene(screenSize);        with the window's GL context current
//   scene.Draw(engine, {width, height});    into the default framebuffer, ready to present
#pragma once

#include "platform/scene/Math.h"
#include "platform/scene/Texture2D.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/MeshCache.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/WorldRenderer.h"

namespace hb {

class Button;
class Camera;
class Engine;

class SceneRenderer {
 public:
  // Shown when no camera is active (the boot scene, a menu made only of UI).
  static constexpr Color kNoCameraBackground{0.08f, 0.08f, 0.1f, 1};
  static constexpr Color kFocusOutline{1, 0.85f, 0.2f, 1};

  explicit SceneRenderer(Vec2 screenSize);

  // `focused`, when given, is outlined on top of everything (the keyboard's focus).
  void Draw(Engine& engine, Vec2 outputPixels, const Button* focused = nullptr);
  Texture2D ReadPixels() const { return gl_.ReadPixels(); }
  const Letterbox& Box() const { return box_; }
  // Where the world was drawn last frame (window pixels, origin top-left).
  Rect WorldViewport() const { return worldViewport_; }
  int WorldInstancesLastFrame() const { return world_.InstancesLastFrame(); }

 private:
  void ClearGround(const WorldProjection& projection, const Camera& camera);

  Vec2 screen_;
  Letterbox box_;
  Rect worldViewport_;
  GlRenderer gl_;
  TextureCache textures_;
  MeshCache meshes_;
  GlyphAtlas glyphs_;
  WorldRenderer world_;
  UiRenderer ui_;
  WorldDrawList worldList_;
  UiDrawList uiList_;
};

}  // namespace hb
