// Text to textures through SDL_ttf. A span is one piece of text in one style at one pixel size;
// it is rasterised once, white on transparent (the caller tints it), and kept while it is drawn.
// Spans not drawn for a while are dropped, so a score that changes every hop does not pile up.
// A span is set in the first of UiFontFaces() that has all its glyphs (the UI face, else the
// fallback).
//
//   const TextSpan* span = text.Span("Score 12", 48, {.bold = true});
//   span->texture, span->width, span->height   (pixels)
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlSubsystem.h"
#include "platform/sdl/UiFont.h"

namespace hb {

struct TextStyle {
  bool bold = false;
  bool italic = false;
};

struct TextSpan {
  TextureHandle texture;  // null for an empty text
  int width = 0;          // pixels
  int height = 0;
  std::int64_t lastUsed = 0;
};

class TextRasterizer {
 public:
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 512;

  explicit TextRasterizer(SDL_Renderer* renderer) : renderer_(renderer) {}

  bool Ok() const { return library_.Ok(); }
  // The span of `text`, or null when no font could be opened. `pixelSize` is clamped to the
  // range above. The pointer is valid until the next EndFrame.
  const TextSpan* Span(const std::string& text, int pixelSize, TextStyle style = {});
  int LineHeight(int pixelSize, TextStyle style = {});  // distance between baselines, pixels
  void EndFrame();                                       // drops spans unused for kKeepFrames

  std::size_t CachedSpans() const { return spans_.size(); }

 private:
  static constexpr std::int64_t kKeepFrames = 120;
  TTF_Font* Font(int pixelSize, TextStyle style, std::size_t face = 0);
  TTF_Font* FontFor(const std::string& text, int pixelSize, TextStyle style);  // the first face with every glyph

  SDL_Renderer* renderer_;
  SdlSubsystem library_{SdlSubsystem::Kind::Fonts, 0};
  std::vector<FontFace> faces_ = UiFontFaces();
  std::map<std::tuple<std::size_t, int, bool, bool>, FontHandle> fonts_;
  std::map<std::tuple<std::string, int, bool, bool>, TextSpan> spans_;
  std::int64_t frame_ = 0;
  bool warnedNoFace_ = false;
};

}  // namespace hb
