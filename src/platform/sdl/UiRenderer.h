// Collects the UI into a draw list: every active canvas in sorting order (lowest first), and within
// a canvas its widgets in hierarchy order, parents under children. Images are filled (or
// sprite-textured) rectangles, with rounded corners when they ask for them; text labels are laid
// out from their styled runs — wrapped at spaces to the label's width, broken at newlines,
// aligned in the label's rectangle — from glyphs rasterised at the size they appear on the
// output, so text stays crisp at any window size. Text too big for its label shrinks (down to
// kMinTextScale) and then ends in an ellipsis. A widget turned about z turns with its children
// about its pivot. A scroll view clips its content to its own rectangle.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Sprite.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/TextureCache.h"

namespace hb {

class Engine;
class GameObject;
class Image;
class TextLabel;

class UiRenderer {
 public:
  static constexpr float kMinTextScale = 0.55f;

  UiRenderer(TextureCache& textures, GlyphAtlas& glyphs) : textures_(textures), glyphs_(glyphs) {}

  // Fills `list` with the engine's canvases as they appear through `box` (clipped to its viewport).
  void Collect(Engine& engine, const Letterbox& box, UiDrawList& list);
  // A plain rectangle in screen units on top of what was collected.
  void FillRect(Rect screenRect, Color color);

 private:
  // A window-pixel map: rotation and translation (turned widgets).
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 operator()(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    bool Identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  };

  void DrawTree(GameObject& object, const Affine& transform);
  void DrawImage(const Image& image, const Affine& transform);
  void DrawSliced(Rect r, const Sprite& sprite, Rect uv, Color color, unsigned texture, float unitsPerPixel,
                  const Affine& transform);
  void DrawText(const TextLabel& label, const Affine& transform);
  // A textured quad over a window rectangle, `uv` (top-left origin) over it, rounded by `radius` pixels.
  void Quad(Rect window, Rect uv, Color color, unsigned texture, float radius, const Affine& transform);

  TextureCache& textures_;
  GlyphAtlas& glyphs_;
  // Per collection:
  const Letterbox* box_ = nullptr;
  UiDrawList* list_ = nullptr;
  std::vector<Rect> clips_;  // window pixels; the first is the game area
};

}  // namespace hb
