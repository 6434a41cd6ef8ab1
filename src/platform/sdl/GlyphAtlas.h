// Text through SDL_ttf into glyph atlases: each glyph of a font size and style is rasterised once,
// white on transparent (the caller tints it), into a page texture that the UI draws quads from.
// A glyph comes from the first of the UI's faces that has it (UiFontFaces: Lato, then DejaVu),
// sat on the first face's baseline; line heights are the first face's.
// Pages fill up shelf by shelf; when there are too many, all of them are dropped at the start of
// a frame and the glyphs drawn from then on are rasterised again.
//
//   const Glyph* g = atlas.Get(U'A', 48, {.bold = true});
//   atlas.Measure("Score 12", 48, style)     the advance of a whole text, pixels
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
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

struct Glyph {
  unsigned texture = 0;  // the page; 0 for a glyph with no pixels (a space)
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int offsetX = 0;            // of the picture's left edge from the pen, pixels
  int offsetY = 0;            // of the picture's top below the line box's top (a fallback face's glyph)
  int width = 0, height = 0;  // of the picture (its height is the font's line box)
  int advance = 0;            // pen movement, pixels
};

class GlyphAtlas {
 public:
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 512;
  static constexpr int kPageSize = 1024;
  static constexpr std::size_t kMaxPages = 6;

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  bool Ok() const { return library_.Ok(); }
  // The glyph of `c`, or null when no font could be opened. `pixelSize` is clamped to the range above.
  const Glyph* Get(char32_t c, int pixelSize, TextStyle style = {});
  // Kerning between two glyphs, pixels (usually 0 or negative).
  int Kerning(char32_t left, char32_t right, int pixelSize, TextStyle style = {});
  int Measure(std::string_view utf8, int pixelSize, TextStyle style = {});
  int LineHeight(int pixelSize, TextStyle style = {});  // distance between baselines, pixels
  int BoxHeight(int pixelSize, TextStyle style = {});   // of one line's glyph pictures
  void BeginFrame();                                    // drops the pages when there are too many
  std::size_t Pages() const { return pages_.size(); }

  // Decodes one UTF-8 character at `i` and moves `i` past it (a bad byte reads as U+FFFD).
  static char32_t NextCodepoint(std::string_view text, std::size_t& i);

 private:
  struct Page {
    unsigned texture = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  TTF_Font* Font(int pixelSize, TextStyle style, std::size_t face = 0);
  std::size_t FaceFor(char32_t c, int pixelSize, TextStyle style);  // the first face that has `c`
  bool Place(int width, int height, Page*& page, int& x, int& y);
  void DropPages();

  SdlSubsystem library_{SdlSubsystem::Kind::Fonts, 0};
  std::vector<FontFace> faces_;
  std::map<std::tuple<std::size_t, int, bool, bool>, FontHandle> fonts_;
  std::map<std::tuple<char32_t, int, bool, bool>, Glyph> glyphs_;
  std::vector<Page> pages_;
};

}  // namespace hb
