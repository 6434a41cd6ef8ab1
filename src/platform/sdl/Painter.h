// Draws in screen units (the engine's screen: origin bottom-left, the reference size) onto an
// SDL renderer, through the letterbox that fits that screen into the output. Everything the
// scene renderer draws goes through here: filled and textured polygons, clipped to the game area.
//
//   painter.BeginFrame(background)   clears the bars to black and the game area to `background`
//   painter.FillRect(rect, colour)   a screen-space rectangle
//   painter.DrawPolygon(vertices, texture)   a convex polygon (fan), textured or not
//   painter.EndFrame()               flushes what is batched
//
// Consecutive polygons with the same texture are sent to SDL_RenderGeometry in one batch.
#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Sprite.h"
#include "platform/sdl/Letterbox.h"

namespace hb {

struct PaintVertex {
  Vec2 position;     // screen units
  Color color;
  Vec2 uv;           // 0..1 over the texture; ignored without one
};

class Painter {
 public:
  Painter(SDL_Renderer* renderer, Vec2 referenceSize) : renderer_(renderer), reference_(referenceSize) {}

  // Refits the letterbox to the renderer's current output size and clears the frame.
  void BeginFrame(Color background);
  void EndFrame() { Flush(); }

  void FillRect(Rect screenRect, Color color);
  // A texture over a screen rectangle; `uv` selects the part of the texture (0..1, top-left origin).
  void DrawTexture(SDL_Texture* texture, Rect screenRect, Rect uv, Color tint, bool textureOpaque = false);
  // `textureOpaque`: the texture has no transparent pixels, so with opaque vertex colours the
  // polygon is copied without blending (the software renderer's fast path).
  void DrawPolygon(std::span<const PaintVertex> vertices, SDL_Texture* texture = nullptr, bool textureOpaque = false);
  // Limits drawing to `screenRect` (within the current limit) until the matching PopClip.
  void PushClip(Rect screenRect);
  void PopClip();

  const Letterbox& Box() const { return box_; }
  Vec2 ReferenceSize() const { return reference_; }
  void SetReferenceSize(Vec2 size) { reference_ = size; }
  SDL_Renderer* Renderer() const { return renderer_; }

 private:
  void Flush();
  void ApplyClip();

  SDL_Renderer* renderer_;
  Vec2 reference_;
  Letterbox box_;
  SDL_Texture* batchTexture_ = nullptr;
  bool batchOpaque_ = false;  // nothing to blend: drawn without blending, much faster
  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
  std::vector<SDL_Rect> clips_;  // window pixels; the first is the game area
  // A corner in window pixels; colour and uv interpolate linearly across the window, as SDL draws.
  struct Corner {
    float x, y, r, g, b, a, u, v;
  };
  std::vector<Corner> polygon_, cut_;  // reused for every polygon
};

}  // namespace hb
