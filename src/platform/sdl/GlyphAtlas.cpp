/*
 * Turns characters into metrics and textured pictures, and text into widths. Get picks a face
 * through FaceFor, opens it through Font, renders the character and has Place find it room on a
 * page; Measure adds up what Get and Kerning report. Glyph records name page textures, so both are
 * emptied together, and a pointer from Get lasts only until that happens. A GL context must be
 * current whenever a picture is added or pages are dropped.
 */
#include "platform/sdl/GlyphAtlas.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include "platform/io/Log.h"

namespace hb {

GlyphAtlas::~GlyphAtlas() { DropPages(); }

// Opened fonts stay in fonts_, so rasterising the glyphs again needs no font file reopened.
void GlyphAtlas::DropPages() {
  for (Page& page : pages_) glDeleteTextures(1, &page.texture);
  pages_.clear();
  glyphs_.clear();
}

// The limit is checked only here, so a busy frame may go past kMaxPages rather than lose textures
// its quads already name.
void GlyphAtlas::BeginFrame() {
  if (pages_.size() >= kMaxPages) DropPages();
}

char32_t GlyphAtlas::NextCodepoint(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  // The count of continuation bytes comes from the lead's top bits: 0xC3 >> 5 is 6, so one
  // follows. A stray continuation byte such as 0x80 gives -1.
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra == 0) {
    ++i;
    return lead;
  }
  if (extra < 0 || i + extra >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask strips the length bits. For C3 A9 it is 0x1F, leaving 3, and (3 << 6) | 0x29 makes
  // U+00E9.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Only the lead is skipped, so the byte that broke the sequence is decoded afresh on the
      // next call.
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return c;
}

GlyphAtlas::GlyphAtlas() : faces_(UiFontFaces()) {
  // No face at all is bad content, not a programming error: the game runs on without text.
  if (faces_.empty()) Log::Warning("Text font could not be opened: neither Lato nor DejaVu Sans is installed");
}

TTF_Font* GlyphAtlas::Font(int pixelSize, TextStyle style, std::size_t face) {
  if (!library_.Ok() || face >= faces_.size()) return nullptr;
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  auto key = std::make_tuple(face, pixelSize, style.bold, style.italic);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  const FontFace& files = faces_[face];
  FontHandle font(TTF_OpenFont((style.bold ? files.bold : files.regular).c_str(), pixelSize));
  if (!font) {
    // A failed open is stored below as a null handle, so it is not tried again and this warning
    // comes at most once.
    if (fonts_.empty()) Log::Warning(std::string("Text font could not be opened: ") + TTF_GetError());
  } else if (style.italic) {
    TTF_SetFontStyle(font.get(), TTF_STYLE_ITALIC);
  }
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

std::size_t GlyphAtlas::FaceFor(char32_t c, int pixelSize, TextStyle style) {
  for (std::size_t face = 0; face + 1 < faces_.size(); ++face)
    if (TTF_Font* font = Font(pixelSize, style, face); font != nullptr && TTF_GlyphIsProvided32(font, c)) return face;
  return faces_.empty() ? 0 : faces_.size() - 1;  // the last face, whether or not it has it
}

// Finds room on the newest page only, left to right along a shelf as tall as its tallest picture.
// At shelfX 1000 a 30 pixel picture needs 1031 of 1024, so it starts the next shelf; if that is
// too low on the page, a new page is made. False means the picture is too big for any page.
bool GlyphAtlas::Place(int width, int height, Page*& page, int& x, int& y) {
  constexpr int kGap = 1;  // keeps linear filtering from reading a neighbour
  if (width + kGap > kPageSize || height + kGap > kPageSize) return false;
  page = pages_.empty() ? nullptr : &pages_.back();
  if (page != nullptr && page->shelfX + width + kGap > kPageSize) {  // next shelf
    page->shelfY += page->shelfHeight;
    page->shelfX = 0;
    page->shelfHeight = 0;
  }
  if (page == nullptr || page->shelfY + height + kGap > kPageSize) {
    Page fresh;
    glGenTextures(1, &fresh.texture);
    glBindTexture(GL_TEXTURE_2D, fresh.texture);
    // Zeroed because texture storage made without data has undefined contents, and filtering at a
    // picture's edge reads the gap.
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pages_.push_back(fresh);
    page = &pages_.back();
  }
  x = page->shelfX;
  y = page->shelfY;
  page->shelfX += width + kGap;
  page->shelfHeight = std::max(page->shelfHeight, height + kGap);
  return true;
}

const Glyph* GlyphAtlas::Get(char32_t c, int pixelSize, TextStyle style) {
  // Clamping before the key is built lets sizes 2 and 4 share one entry.
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  auto key = std::make_tuple(c, pixelSize, style.bold, style.italic);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  const std::size_t face = FaceFor(c, pixelSize, style);
  TTF_Font* font = Font(pixelSize, style, face);
  if (font == nullptr) return nullptr;
  Glyph glyph;
  // Moves a fallback glyph onto the first face's baseline: ascents of 45 and 40 put its picture 5
  // pixels lower.
  if (TTF_Font* first = Font(pixelSize, style); face != 0 && first != nullptr)
    glyph.offsetY = TTF_FontAscent(first) - TTF_FontAscent(font);
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) == 0) glyph.advance = advance;
  SurfaceHandle rendered(c == U' ' ? nullptr : TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255}));
  SurfaceHandle surface(rendered ? SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
  Page* page = nullptr;
  int x = 0, y = 0;
  if (surface && surface->w > 0 && surface->h > 0 && Place(surface->w, surface->h, page, x, y)) {
    // The picture starts at the glyph's left bearing when that is negative, else at the pen.
    glyph.offsetX = std::min(0, minX);
    glyph.width = surface->w;
    glyph.height = surface->h;
    glyph.texture = page->texture;
    glyph.u0 = static_cast<float>(x) / kPageSize;
    glyph.v0 = static_cast<float>(y) / kPageSize;
    glyph.u1 = static_cast<float>(x + surface->w) / kPageSize;
    glyph.v1 = static_cast<float>(y + surface->h) / kPageSize;
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL's pitch is in bytes and may include padding, while GL counts row length in pixels of 4
    // bytes. It is set back to 0 afterwards because the setting would affect later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, surface->w, surface->h, GL_RGBA, GL_UNSIGNED_BYTE, surface->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  // A glyph that could not be rendered or placed is stored too, with texture 0, so its advance
  // still counts and the work is not repeated.
  return &glyphs_.emplace(key, glyph).first->second;
}

int GlyphAtlas::Kerning(char32_t left, char32_t right, int pixelSize, TextStyle style) {
  // Only a pair from one face has kerning.
  const std::size_t face = FaceFor(left, pixelSize, style);
  if (FaceFor(right, pixelSize, style) != face) return 0;
  TTF_Font* font = Font(pixelSize, style, face);
  return font != nullptr ? TTF_GetFontKerningSizeGlyphs32(font, left, right) : 0;
}

// Advances of 10 and 12 with a kerning of -1 measure 21. One glyph without a font makes the whole
// result 0.
int GlyphAtlas::Measure(std::string_view text, int pixelSize, TextStyle style) {
  int width = 0;
  char32_t previous = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = NextCodepoint(text, i);
    const Glyph* glyph = Get(c, pixelSize, style);
    if (glyph == nullptr) return 0;
    if (previous != 0) width += Kerning(previous, c, pixelSize, style);
    width += glyph->advance;
    previous = c;
  }
  return width;
}

int GlyphAtlas::LineHeight(int pixelSize, TextStyle style) {
  TTF_Font* font = Font(pixelSize, style);
  return font != nullptr ? TTF_FontLineSkip(font) : pixelSize;
}

int GlyphAtlas::BoxHeight(int pixelSize, TextStyle style) {
  TTF_Font* font = Font(pixelSize, style);
  return font != nullptr ? TTF_FontHeight(font) : pixelSize;
}

}  // namespace hb
