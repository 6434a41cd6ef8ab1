#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : std::lround(v * 255.0f)); }

}  // namespace

void Painter::BeginFrame(Color background) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  box_ = Letterbox::Fit({static_cast<float>(width), static_cast<float>(height)}, reference_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Rect v = box_.Viewport();
  SDL_Rect area{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width), static_cast<int>(v.height)};
  SDL_SetRenderDrawColor(renderer_, ToByte(background.r), ToByte(background.g), ToByte(background.b), 255);
  SDL_RenderFillRect(renderer_, &area);
  clips_.assign(1, area);
  ApplyClip();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // untextured polygons blend by alpha
}

void Painter::FillRect(Rect r, Color color) {
  PaintVertex quad[4] = {{{r.x, r.y}, color, {0, 1}},
                         {{r.x + r.width, r.y}, color, {1, 1}},
                         {{r.x + r.width, r.y + r.height}, color, {1, 0}},
                         {{r.x, r.y + r.height}, color, {0, 0}}};
  DrawPolygon(quad);
}

void Painter::DrawTexture(SDL_Texture* texture, Rect r, Rect uv, Color tint) {
  // Screen y grows upwards, texture v downwards: the rectangle's bottom edge takes the uv's bottom.
  float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y, vBottom = uv.y + uv.height;
  PaintVertex quad[4] = {{{r.x, r.y}, tint, {u0, vBottom}},
                         {{r.x + r.width, r.y}, tint, {u1, vBottom}},
                         {{r.x + r.width, r.y + r.height}, tint, {u1, vTop}},
                         {{r.x, r.y + r.height}, tint, {u0, vTop}}};
  DrawPolygon(quad, texture);
}

void Painter::DrawPolygon(std::span<const PaintVertex> vertices, SDL_Texture* texture) {
  if (vertices.size() < 3) return;
  bool opaque = texture == nullptr &&
                std::all_of(vertices.begin(), vertices.end(), [](const PaintVertex& v) { return v.color.a >= 1; });
  if (texture != batchTexture_ || opaque != batchOpaque_) {
    Flush();
    batchTexture_ = texture;
    batchOpaque_ = opaque;
  }
  int first = static_cast<int>(batchVertices_.size());
  for (const PaintVertex& v : vertices) {
    Vec2 p = box_.ScreenToWindow(v.position);
    batchVertices_.push_back({{p.x, p.y},
                              {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                              {v.uv.x, v.uv.y}});
  }
  for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
    batchIndices_.push_back(first);
    batchIndices_.push_back(first + i);
    batchIndices_.push_back(first + i + 1);
  }
}

void Painter::PushClip(Rect r) {
  Flush();
  Vec2 topLeft = box_.ScreenToWindow({r.x, r.y + r.height});
  Vec2 bottomRight = box_.ScreenToWindow({r.x + r.width, r.y});
  SDL_Rect wanted{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)), 0, 0};
  wanted.w = static_cast<int>(std::ceil(bottomRight.x)) - wanted.x;
  wanted.h = static_cast<int>(std::ceil(bottomRight.y)) - wanted.y;
  SDL_Rect limited{0, 0, 0, 0};
  if (!clips_.empty() && !SDL_IntersectRect(&clips_.back(), &wanted, &limited)) limited = {0, 0, 0, 0};
  clips_.push_back(limited);
  ApplyClip();
}

void Painter::PopClip() {
  Flush();
  if (clips_.size() > 1) clips_.pop_back();
  ApplyClip();
}

// An empty clip rectangle means "no clipping" to SDL, so an empty limit becomes a one-pixel
// rectangle outside the output.
void Painter::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect clip = clips_.back();
  if (clip.w <= 0 || clip.h <= 0) clip = {-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &clip);
}

void Painter::Flush() {
  if (!batchIndices_.empty()) {
    if (batchTexture_ == nullptr)
      SDL_SetRenderDrawBlendMode(renderer_, batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                       batchIndices_.data(), static_cast<int>(batchIndices_.size()));
  }
  batchVertices_.clear();
  batchIndices_.clear();
  batchTexture_ = nullptr;
}

}  // namespace hb
