// Draws the UI: every active canvas in sorting order (lowest first), and within a canvas its
// widgets in hierarchy order, parents under children. Images are filled (or sprite-textured)
// rectangles; text labels are laid out from their styled runs — wrapped at spaces to the label's
// width, broken at newlines, aligned in the label's rectangle — and rasterised at the size they
// appear on the output, so text stays crisp at any window size. A scroll view clips its content to
// its own rectangle.
#pragma once

#include <vector>

#include "platform/sdl/Painter.h"
#include "platform/sdl/TextRasterizer.h"
#include "platform/sdl/TextureCache.h"

namespace hb {

class Canvas;
class Engine;
class GameObject;
class Image;
class TextLabel;

class UiRenderer {
 public:
  UiRenderer(TextureCache& textures, TextRasterizer& text) : textures_(textures), text_(text) {}

  void Draw(Engine& engine, Painter& painter);
  void DrawImage(const Image& image, Painter& painter);
  void DrawText(const TextLabel& label, Painter& painter);

 private:
  void DrawTree(GameObject& object, Painter& painter);

  TextureCache& textures_;
  TextRasterizer& text_;
};

}  // namespace hb
