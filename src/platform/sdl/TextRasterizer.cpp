#include "platform/sdl/TextRasterizer.h"

#include <algorithm>
#include <iterator>

#include "platform/io/Log.h"

namespace hb {

TTF_Font* TextRasterizer::Font(int pixelSize, TextStyle style) {
  if (!library_.Ok()) return nullptr;
  auto key = std::make_tuple(pixelSize, style.bold, style.italic);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  FontHandle font(TTF_OpenFont(style.bold ? kBoldFont : kRegularFont, pixelSize));
  if (!font) {
    // A missing font is bad content, not a programming error: the game runs on without text.
    if (fonts_.empty()) Log::Warning(std::string("Text font could not be opened: ") + TTF_GetError());
  } else if (style.italic) {
    TTF_SetFontStyle(font.get(), TTF_STYLE_ITALIC);
  }
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

const TextSpan* TextRasterizer::Span(const std::string& text, int pixelSize, TextStyle style) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  auto key = std::make_tuple(text, pixelSize, style.bold, style.italic);
  if (auto it = spans_.find(key); it != spans_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(pixelSize, style);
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
  return &spans_.emplace(key, std::move(span)).first->second;
}

int TextRasterizer::LineHeight(int pixelSize, TextStyle style) {
  TTF_Font* font = Font(std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), style);
  return font != nullptr ? TTF_FontLineSkip(font) : pixelSize;
}

void TextRasterizer::EndFrame() {
  for (auto it = spans_.begin(); it != spans_.end();)
    it = frame_ - it->second.lastUsed > kKeepFrames ? spans_.erase(it) : std::next(it);
  ++frame_;
}

}  // namespace hb
