/*
 * Turns text into SDL textures and keeps them between frames. Span looks in spans_ first; on a
 * miss FontFor picks a face, Font opens it or takes it from fonts_, and the text is rasterised and
 * uploaded through renderer_. Opened fonts stay for the life of the object, while EndFrame drops
 * spans by comparing their lastUsed with the frame_ counter. EndFrame therefore has to run once a
 * frame, after the spans have been drawn.
 */
#include "platform/sdl/TextRasterizer.h"

#include <algorithm>
#include <iterator>

#include "platform/io/Log.h"

namespace hb {

namespace {

// The code points of UTF-8 text; a malformed byte counts as itself.
std::vector<Uint32> CodePoints(const std::string& text) {
  std::vector<Uint32> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow, and the mask below strips its length bits. E2 99
    // AA has two extra bytes: 2, then 0x99, then 0x266A (♪).
    const int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
    Uint32 point = extra == 0 ? lead : lead & (0x3f >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    points.push_back(point);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return points;
}

}  // namespace

TTF_Font* TextRasterizer::Font(int pixelSize, TextStyle style, std::size_t face) {
  if (!library_.Ok() || face >= faces_.size()) return nullptr;
  auto key = std::make_tuple(face, pixelSize, style.bold, style.italic);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  const FontFace& files = faces_[face];
  FontHandle font(TTF_OpenFont((style.bold ? files.bold : files.regular).c_str(), pixelSize));
  if (!font) {
    // A missing font is bad content, not a programming error: the game runs on without text.
    if (fonts_.empty()) Log::Warning(std::string("Text font could not be opened: ") + TTF_GetError());
  } else if (style.italic) {
    TTF_SetFontStyle(font.get(), TTF_STYLE_ITALIC);
  }
  // A failed open is stored as a null handle too, so the file is not tried again on every call.
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

TTF_Font* TextRasterizer::FontFor(const std::string& text, int pixelSize, TextStyle style) {
  if (faces_.empty() && !warnedNoFace_) {
    warnedNoFace_ = true;
    Log::Warning("Text font could not be opened: neither Lato nor DejaVu Sans is installed");
  }
  const std::vector<Uint32> points = CodePoints(text);
  // Stops before the last face, which is returned below without a glyph check because nothing
  // comes after it.
  for (std::size_t face = 0; face + 1 < faces_.size(); ++face) {
    TTF_Font* font = Font(pixelSize, style, face);
    if (font != nullptr && std::all_of(points.begin(), points.end(), [font](Uint32 p) { return p < 0x20 || TTF_GlyphIsProvided32(font, p); }))
      return font;
  }
  return faces_.empty() ? nullptr : Font(pixelSize, style, faces_.size() - 1);
}

const TextSpan* TextRasterizer::Span(const std::string& text, int pixelSize, TextStyle style) {
  // Clamped before the key is built, so sizes 600 and 512 share one span.
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  auto key = std::make_tuple(text, pixelSize, style.bold, style.italic);
  if (auto it = spans_.find(key); it != spans_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = FontFor(text, pixelSize, style);
  // A missing font leaves no entry in spans_, unlike an empty text, which gets a span with the
  // font's height and no texture.
  if (font == nullptr) return nullptr;
  TextSpan span;
  span.lastUsed = frame_;
  span.height = TTF_FontHeight(font);
  if (!text.empty()) {
    SurfaceHandle surface(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (surface) {
      span.width = surface->w;
      span.height = surface->h;
      span.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
      if (span.texture) SDL_SetTextureBlendMode(span.texture.get(), SDL_BLENDMODE_BLEND);
    }
  }
  // Map nodes do not move, so the pointer survives later insertions and ends only with its own
  // erasure.
  return &spans_.emplace(key, std::move(span)).first->second;
}

int TextRasterizer::LineHeight(int pixelSize, TextStyle style) {
  TTF_Font* font = Font(std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), style);
  return font != nullptr ? TTF_FontLineSkip(font) : pixelSize;
}

void TextRasterizer::EndFrame() {
  // A span last used in frame 10 goes at the end of frame 131, the first time the difference
  // exceeds 120.
  for (auto it = spans_.begin(); it != spans_.end();)
    it = frame_ - it->second.lastUsed > kKeepFrames ? spans_.erase(it) : std::next(it);
  ++frame_;
}

}  // namespace hb
