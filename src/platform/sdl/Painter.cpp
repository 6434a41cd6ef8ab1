/*
 * Maps polygons from screen units to window pixels, cuts them to the current clip and gathers them
 * as triangles until the drawing state changes. BeginFrame must come first, as it fits the
 * letterbox and restarts the clip stack that the other calls rely on. Rectangles and textures
 * become four-cornered polygons and share one path through DrawPolygon. A change of texture,
 * opacity or clip sends the batch out first, so things appear in the order they were drawn.
 */
#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

// Clamps before scaling, so out-of-range colours cannot wrap round: 1.2 gives 255, and 0.5 gives
// 127.5, rounded to 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : std::lround(v * 255.0f)); }

}  // namespace

void Painter::BeginFrame(Color background) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  box_ = Letterbox::Fit({static_cast<float>(width), static_cast<float>(height)}, reference_);
  // The clip left from the previous frame would otherwise keep the bars from being cleared.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  Rect v = box_.Viewport();
  SDL_Rect area{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width), static_cast<int>(v.height)};
  // Each pixel is cleared once: the bars black, the game area in its background colour.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Top, bottom, left, right. The side bars span only the game area's height, so they do not
  // overlap the other two.
  SDL_Rect bars[4] = {{0, 0, width, area.y},
                      {0, area.y + area.h, width, height - area.y - area.h},
                      {0, area.y, area.x, area.h},
                      {area.x + area.w, area.y, width - area.x - area.w, area.h}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  SDL_SetRenderDrawColor(renderer_, ToByte(background.r), ToByte(background.g), ToByte(background.b), 255);
  SDL_RenderFillRect(renderer_, &area);
  // The bottom of the clip stack: every later clip is intersected with it, directly or through its
  // parents.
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

void Painter::DrawTexture(SDL_Texture* texture, Rect r, Rect uv, Color tint, bool textureOpaque) {
  // Screen y grows upwards, texture v downwards: the rectangle's bottom edge takes the uv's bottom.
  float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y, vBottom = uv.y + uv.height;
  PaintVertex quad[4] = {{{r.x, r.y}, tint, {u0, vBottom}},
                         {{r.x + r.width, r.y}, tint, {u1, vBottom}},
                         {{r.x + r.width, r.y + r.height}, tint, {u1, vTop}},
                         {{r.x, r.y + r.height}, tint, {u0, vTop}}};
  DrawPolygon(quad, texture, textureOpaque);
}

void Painter::DrawPolygon(std::span<const PaintVertex> vertices, SDL_Texture* texture, bool textureOpaque) {
  if (vertices.size() < 3) return;
  // One translucent corner is enough to need blending, since alpha is interpolated across the
  // whole polygon.
  bool opaque = (texture == nullptr || textureOpaque) &&
                std::all_of(vertices.begin(), vertices.end(), [](const PaintVertex& v) { return v.color.a >= 1; });
  if (texture != batchTexture_ || opaque != batchOpaque_) {
    // Flush must run before the new state is stored, because it draws with the old texture and
    // opacity.
    Flush();
    batchTexture_ = texture;
    batchOpaque_ = opaque;
  }
  std::vector<Corner>& poly = polygon_;
  poly.clear();
  for (const PaintVertex& v : vertices) {
    Vec2 p = box_.ScreenToWindow(v.position);
    poly.push_back({p.x, p.y, v.color.r, v.color.g, v.color.b, v.color.a, v.uv.x, v.uv.y});
  }
  // SDL's software triangles go wrong when corners lie far outside the output (a floor clipped at
  // the near plane reaches thousands of pixels out), so polygons are cut to the drawing area first.
  // Cutting changes nothing that shows: everything is linear in window space.
  if (!clips_.empty()) {
    const SDL_Rect& c = clips_.back();
    // Left, top, right, bottom, in the order the loop's edge index takes them. The extra pixel on
    // each side keeps the cut edges outside the visible area, where the renderer's clip rectangle
    // trims them.
    const float bounds[4] = {c.x - 1.0f, c.y - 1.0f, c.x + c.w + 1.0f, c.y + c.h + 1.0f};
    std::vector<Corner>& out = cut_;
    for (int edge = 0; edge < 4 && poly.size() >= 3; ++edge) {
      auto coordinate = [edge](const Corner& k) { return edge % 2 == 0 ? k.x : k.y; };
      bool keepAbove = edge < 2;
      float limit = bounds[edge];
      auto inside = [&](const Corner& k) { return keepAbove ? coordinate(k) >= limit : coordinate(k) <= limit; };
      bool allInside = std::all_of(poly.begin(), poly.end(), inside);
      if (allInside) continue;
      out.clear();
      // Walks the sides a to b, keeping each inside corner and adding one where a side crosses the
      // limit. A convex polygon stays convex, which the fan below depends on.
      for (std::size_t i = 0; i < poly.size(); ++i) {
        const Corner& a = poly[i];
        const Corner& b = poly[(i + 1) % poly.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) {
          // The two corners lie on different sides of the limit, so the divisor is not zero. With
          // a at 80, b at 120 and the limit at 90, t is 0.25.
          float t = (limit - coordinate(a)) / (coordinate(b) - coordinate(a));
          auto mix = [t](float p, float q) { return p + (q - p) * t; };
          out.push_back({mix(a.x, b.x), mix(a.y, b.y), mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a),
                         mix(a.u, b.u), mix(a.v, b.v)});
        }
      }
      poly.swap(out);
    }
  }
  // A polygon wholly outside the clip has lost its corners by now and adds nothing to the batch.
  if (poly.size() < 3) return;
  int first = static_cast<int>(batchVertices_.size());
  for (const Corner& k : poly)
    batchVertices_.push_back({{k.x, k.y}, {ToByte(k.r), ToByte(k.g), ToByte(k.b), ToByte(k.a)}, {k.u, k.v}});
  // A fan about the first corner: five corners starting at index 10 give 10-11-12, 10-12-13 and
  // 10-13-14.
  for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
    batchIndices_.push_back(first);
    batchIndices_.push_back(first + i);
    batchIndices_.push_back(first + i + 1);
  }
}

void Painter::PushClip(Rect r) {
  // What is batched belongs to the old clip, so it must be drawn before the clip changes.
  Flush();
  Vec2 topLeft = box_.ScreenToWindow({r.x, r.y + r.height});
  Vec2 bottomRight = box_.ScreenToWindow({r.x + r.width, r.y});
  // Rounded outwards so partly covered pixels stay in: edges at 10.4 and 20.2 give x 10 and width
  // 11.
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
  // The game area's own rectangle stays, so an extra PopClip cannot open up the bars.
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
    // SDL takes the blend mode from the texture when there is one, and from the renderer's draw
    // state otherwise.
    SDL_BlendMode blend = batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (batchTexture_ == nullptr) SDL_SetRenderDrawBlendMode(renderer_, blend);
    else SDL_SetTextureBlendMode(batchTexture_, blend);
    SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                       batchIndices_.data(), static_cast<int>(batchIndices_.size()));
  }
  batchVertices_.clear();
  batchIndices_.clear();
  batchTexture_ = nullptr;
}

}  // namespace hb
