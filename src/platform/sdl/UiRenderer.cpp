/*
 * Walks the canvases of both scenes and turns their widgets into clipped, textured quads. Collect
 * sets up the shared state and calls DrawTree for each root canvas; DrawTree hands its turn down
 * to the children and keeps the clip stack, and images and text all end in Quad, which appends to
 * list_. Layout is done in screen units with y up, and ToWindow or ScreenToWindow converts to
 * window pixels with y down just before drawing. FillRect uses the box and list that Collect
 * stored by address, so it must follow a Collect and both objects must still exist.
 */
#include "platform/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLabel.h"

namespace hb {
namespace {

// A disabled canvas counts as well, so a canvas nested in one is not collected as a root.
bool HasCanvasAbove(const GameObject& object) {
  for (const GameObject* o = object.Parent(); o != nullptr; o = o->Parent())
    if (o->GetComponent<Canvas>() != nullptr) return true;
  return false;
}

void CollectCanvases(GameObject& object, std::vector<Canvas*>& out) {
  if (!object.ActiveInHierarchy()) return;
  if (auto* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled() && !HasCanvasAbove(object)) {
    out.push_back(canvas);
    return;  // canvases inside it are drawn with it, in hierarchy order
  }
  for (int i = 0; i < object.ChildCount(); ++i) CollectCanvases(*object.GetChild(i), out);
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet get size 0 rather than a negative one: spans 0..10 and 20..30 give
  // x 20 and width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A screen rectangle (origin bottom-left) as window pixels (origin top-left).
Rect ToWindow(const Letterbox& box, Rect r) {
  // The top edge is y + height in screen units, and that corner becomes the window rectangle's
  // origin.
  Vec2 topLeft = box.ScreenToWindow({r.x, r.y + r.height});
  return {topLeft.x, topLeft.y, r.width * box.Scale(), r.height * box.Scale()};
}

// One piece of a text line: a word with its trailing spaces, in one style.
struct Piece {
  std::string text;
  const TextRun* style;
  bool breakBefore;  // a newline precedes it
};

// Pieces are the units that wrapping moves. "ab  cd\n\nef" becomes "ab  ", "cd", an empty piece
// with a break and "ef" with a break. Each piece points into `runs`, so that vector must outlive
// the pieces and must not grow.
std::vector<Piece> SplitIntoPieces(const std::vector<TextRun>& runs) {
  std::vector<Piece> pieces;
  bool pendingBreak = false;
  for (const TextRun& run : runs) {
    std::string word;
    auto emit = [&] {
      // Nothing is emitted for an empty word, and a pending break then waits for the next piece,
      // even one in a later run.
      if (word.empty()) return;
      pieces.push_back({word, &run, pendingBreak});
      pendingBreak = false;
      word.clear();
    };
    for (std::size_t i = 0; i < run.text.size(); ++i) {
      char c = run.text[i];
      if (c == '\n') {
        emit();
        if (pendingBreak) pieces.push_back({"", &run, true});  // an empty line keeps its height
        pendingBreak = true;
        continue;
      }
      word += c;
      bool endOfWord = c == ' ' && (i + 1 == run.text.size() || run.text[i + 1] != ' ');
      if (endOfWord) emit();
    }
    // A run's end also ends the piece, since a piece has one style; a word in two styles may
    // therefore wrap between them.
    emit();
  }
  // A newline at the very end still has no piece to carry it, so an empty one gives the last line
  // its height.
  if (pendingBreak && !runs.empty()) pieces.push_back({"", &runs.back(), true});
  return pieces;
}

struct Placed {
  std::string text;
  const TextRun* style;
  int pixels;       // font size on the output
  float x, width;   // screen units, x from the line's start
  float boxHeight;  // of the glyph pictures, screen units
  float trailing;   // width of the trailing spaces
};
struct Line {
  std::vector<Placed> pieces;
  float width = 0, height = 0;
};

// Counts bytes after the last non-space: "ab  " gives 4 - 1 - 1 = 2. Text of spaces only counts
// whole.
std::size_t TrailingSpaces(const std::string& text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? text.size() : text.size() - last - 1;
}

}  // namespace

void UiRenderer::Collect(Engine& engine, const Letterbox& box, UiDrawList& list) {
  box_ = &box;
  list_ = &list;
  list.Clear();
  // The viewport is the bottom of the clip stack. DrawTree pops only what it pushed, so
  // clips_.back() is valid during the walk and is the viewport again afterwards, which FillRect
  // relies on.
  clips_.assign(1, box.Viewport());
  std::vector<Canvas*> canvases;
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (GameObject* root : scene->RootObjects()) CollectCanvases(*root, canvases);
  // Stable, so canvases of equal order keep the order they were collected in: the active scene
  // before the persistent one, then hierarchy order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
  for (Canvas* canvas : canvases) DrawTree(canvas->GetGameObject(), Affine{});
}

void UiRenderer::FillRect(Rect r, Color color) {
  Quad(ToWindow(*box_, r), {0, 0, 1, 1}, color, textures_.White(), 0, Affine{});
}

void UiRenderer::DrawTree(GameObject& object, const Affine& parent) {
  if (!object.ActiveInHierarchy()) return;
  Affine transform = parent;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (const float degrees = object.GetTransform().LocalEulerAngles().z; rect != nullptr && degrees != 0) {
    // Turned about its pivot on the window; the window's y runs down, so the turn runs the other way.
    Rect r = rect->ScreenRect();
    Vec2 pivot = box_->ScreenToWindow({r.x + r.width * rect->Pivot().x, r.y + r.height * rect->Pivot().y});
    // A turn of 90 degrees about window point (100, 50) gives cs 0, sn -1, tx 50 and ty 150. The
    // pivot maps to itself, and (110, 50) maps to (100, 40), above it: anticlockwise as seen.
    float angle = -degrees * Quaternion::kDegToRad, cs = std::cos(angle), sn = std::sin(angle);
    // turn = translate(pivot) * rotate * translate(-pivot), then after the parent's map
    Affine turn{cs, -sn, sn, cs, pivot.x - cs * pivot.x + sn * pivot.y, pivot.y - sn * pivot.x - cs * pivot.y};
    // The product applies this widget's turn first and the parent's map second. The pivot above is
    // in unturned window pixels, so the other order would turn the widget about the wrong point.
    transform = {parent.a * turn.a + parent.b * turn.c,
                 parent.a * turn.b + parent.b * turn.d,
                 parent.c * turn.a + parent.d * turn.c,
                 parent.c * turn.b + parent.d * turn.d,
                 parent.a * turn.tx + parent.b * turn.ty + parent.tx,
                 parent.c * turn.tx + parent.d * turn.ty + parent.ty};
  }
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed() || !component->Enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(component.get()))
      DrawImage(*image, transform);
    else if (auto* label = dynamic_cast<const TextLabel*>(component.get()))
      DrawText(*label, transform);
  }
  const ScrollRect* scroll = object.GetComponent<ScrollRect>();
  const bool clips = scroll != nullptr && scroll->Enabled() && rect != nullptr;
  // Pushed after the object's own components are drawn, so the scroll view's background is held
  // only by the outer clips, while its children get the intersection of both.
  if (clips) clips_.push_back(Intersect(clips_.back(), ToWindow(*box_, rect->ScreenRect())));
  for (int i = 0; i < object.ChildCount(); ++i) DrawTree(*object.GetChild(i), transform);
  if (clips) clips_.pop_back();
}

void UiRenderer::Quad(Rect w, Rect uv, Color color, unsigned texture, float radius, const Affine& transform) {
  const float hw = w.width * 0.5f, hh = w.height * 0.5f;
  // A radius cannot exceed half the shorter side: 30 on a 100 by 40 quad becomes 20.
  radius = std::min({radius, hw, hh});
  const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
  // Only the position goes through the transform. The offsets from the centre, lx and ly, and the
  // half sizes stay in the quad's own unturned pixels, so rounding can be worked out the same way
  // at any angle.
  auto corner = [&](float x, float y, float u, float v, float lx, float ly) {
    Vec2 p = transform({x, y});
    return UiVertex{p.x, p.y, u, v, color.r, color.g, color.b, color.a, lx, ly, hw, hh, radius};
  };
  list_->AddQuad({corner(w.x, w.y, u0, v0, -hw, -hh), corner(w.x + w.width, w.y, u1, v0, hw, -hh),
                  corner(w.x + w.width, w.y + w.height, u1, v1, hw, hh), corner(w.x, w.y + w.height, u0, v1, -hw, hh)},
                 texture, clips_.back());
}

void UiRenderer::DrawImage(const Image& image, const Affine& transform) {
  const RectTransform* rt = image.GetRectTransform();
  Color color = image.GetColor();
  if (rt == nullptr || color.a <= 0) return;
  Rect r = rt->ScreenRect();
  const auto& sprite = image.GetSprite();
  // Without a sprite or texture this is the white texture, so the quad shows the plain image
  // colour.
  CachedTexture texture = textures_.Get(sprite ? sprite->texture() : nullptr);
  Rect uv{0, 0, 1, 1};
  if (sprite && sprite->texture() && sprite->texture()->width() > 0 && sprite->texture()->height() > 0) {
    const Texture2D& t = *sprite->texture();
    Rect s = sprite->rect();
    // The sprite's rectangle is in texture pixels; dividing by the texture size gives its part of
    // 0..1.
    uv = {s.x / t.width(), s.y / t.height(), s.width / t.width(), s.height / t.height()};
    // Fits the sprite inside the rectangle and centres it. A 100 by 50 sprite in 300 by 100 has
    // aspect 2 against 3, so the width becomes 200 and x moves in by 50.
    if (image.PreserveAspect() && s.width > 0 && s.height > 0 && r.width > 0 && r.height > 0) {
      float aspect = s.width / s.height;
      if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
      } else {
        float h = r.width / aspect;
        r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
      }
    }
  }
  // Width and uv shrink together, so the picture is cut off on the right rather than squeezed.
  // This follows the aspect fit, so the amount applies to the fitted picture.
  if (image.Type() == ImageType::Filled) {
    r.width *= image.FillAmount();
    uv.width *= image.FillAmount();
  }
  if (r.width <= 0 || r.height <= 0) return;
  if (image.Type() == ImageType::Sliced && sprite && !sprite->border().Empty() && sprite->texture()) {
    DrawSliced(r, *sprite, uv, color, texture.texture, rt->ScreenScale(), transform);
    return;
  }
  // From canvas units to screen units to window pixels, the unit Quad expects. A sliced image has
  // returned by now and gets no rounding.
  const float radius = image.CornerRadius() * rt->ScreenScale() * box_->Scale();
  Quad(ToWindow(*box_, r), uv, color, texture.texture, radius, transform);
}

void UiRenderer::DrawSliced(Rect r, const Sprite& sprite, Rect uv, Color color, unsigned texture, float unitsPerPixel,
                            const Affine& transform) {
  // Nine pieces: the corners keep their size (a sprite pixel a canvas unit, less where the image
  // is too small for both borders), the edges stretch along, the middle both ways.
  const SpriteBorder b = sprite.border();
  const Texture2D& t = *sprite.texture();
  float left = b.left * unitsPerPixel, right = b.right * unitsPerPixel;
  float bottom = b.bottom * unitsPerPixel, top = b.top * unitsPerPixel;
  // Both borders shrink by one ratio, taken from the sum before either changes: 30 and 10 in a
  // width of 20 become 15 and 5. The grid lines below therefore never cross.
  if (const float across = left + right; across > r.width) left *= r.width / across, right *= r.width / across;
  if (const float up = bottom + top; up > r.height) bottom *= r.height / up, top *= r.height / up;
  const float xs[] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
  const float ys[] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};  // screen y runs up
  const float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
  // The uv borders stay at their full pixel size even when the borders on screen were shrunk, so
  // the corners show the whole corner art, only smaller.
  const float us[] = {uv.x, uv.x + b.left / tw, uv.x + uv.width - b.right / tw, uv.x + uv.width};
  // Listed from the bottom up to match ys; since v runs down, the values fall as j grows.
  const float vs[] = {uv.y + uv.height, uv.y + uv.height - b.bottom / th, uv.y + b.top / th,
                      uv.y};  // texture v runs down
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // A border of 0 gives a column or row without size, which needs no quad.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // The piece's top edge belongs to vs[j + 1], the smaller v, which makes it the uv origin and
      // keeps the height positive.
      Quad(ToWindow(*box_, piece), {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]}, color, texture, 0,
           transform);
    }
}

void UiRenderer::DrawText(const TextLabel& label, const Affine& transform) {
  const RectTransform* rt = label.GetRectTransform();
  if (rt == nullptr || label.GetColor().a <= 0 || label.Text().empty()) return;
  const Rect r = rt->ScreenRect();
  const float outputPerScreen = box_->Scale();
  const float toOutput = rt->ScreenScale() * outputPerScreen;  // output pixels per label unit
  // The layout divides by outputPerScreen, so a collapsed box has to leave here.
  if (toOutput <= 0 || outputPerScreen <= 0 || !glyphs_.Ok()) return;

  // A plain label becomes a single run, so both kinds share one path. Pieces and lines keep
  // pointers into this vector until the glyphs are drawn.
  const std::vector<TextRun> runs =
      label.RichText() ? label.Runs() : std::vector<TextRun>{{label.Text(), label.GetColor(), label.FontSize()}};
  const std::vector<Piece> pieces = SplitIntoPieces(runs);
  auto layout = [&](float scale) {
    std::vector<Line> lines(1);
    for (const Piece& piece : pieces) {
      // Fonts come in whole pixels, so text is measured at the very size it is drawn: size 20 at
      // 1.5 output pixels a unit and scale 0.9 is 27. The floor of 1 keeps tiny labels from asking
      // for size 0.
      int pixels = std::max(1, static_cast<int>(std::lround(piece.style->fontSize * toOutput * scale)));
      TextStyle style{piece.style->bold, piece.style->italic};
      // Measured in output pixels, then divided back to screen units to compare with the label's
      // rectangle.
      float width = glyphs_.Measure(piece.text, pixels, style) / outputPerScreen;
      float height = glyphs_.LineHeight(pixels, style) / outputPerScreen;
      Line* line = &lines.back();
      // The first piece of a line is always accepted, since moving a too wide word to another line
      // would not help; `fits` rejects it later. The half unit absorbs rounding in the widths.
      bool overflows = !line->pieces.empty() && line->width + width > r.width + 0.5f;
      if (piece.breakBefore || overflows) line = &lines.emplace_back();
      std::size_t spaces = TrailingSpaces(piece.text);
      float trailing = spaces > 0 ? spaces * glyphs_.Measure(" ", pixels, style) / outputPerScreen : 0;
      // The line's width before this piece is added is the piece's x.
      line->pieces.push_back({piece.text, piece.style, pixels, line->width, width,
                              glyphs_.BoxHeight(pixels, style) / outputPerScreen, trailing});
      line->width += width;
      line->height = std::max(line->height, height);
    }
    return lines;
  };
  auto total = [](const std::vector<Line>& lines) {
    float sum = 0;
    for (const Line& line : lines) sum += line.height;
    return sum;
  };
  auto fits = [&](const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      float visible = line.pieces.empty() ? 0 : line.width - line.pieces.back().trailing;
      if (visible > r.width + 0.5f) return false;
    }
    // A single line is judged by width alone, so a label lower than its line height does not
    // shrink its text. More lines may exceed the height by 2 percent.
    return lines.size() == 1 || total(lines) <= r.height * 1.02f;
  };

  // Shrink until it fits; at the smallest size, keep the lines that fit and end the last in "…".
  float scale = 1;
  std::vector<Line> lines = layout(scale);
  while (!fits(lines) && scale > kMinTextScale) {
    // Tries 0.9, 0.81, 0.729, 0.656, 0.59 and then 0.55 exactly, where the loop ends. Each step
    // lays out anew because smaller words wrap differently.
    scale = std::max(kMinTextScale, scale * 0.9f);
    lines = layout(scale);
  }
  if (!fits(lines)) {
    // The first line is kept even if it is taller than the label, so lines.back() below is always
    // there.
    std::size_t keep = 1;
    float height = lines[0].height;
    while (keep < lines.size() && height + lines[keep].height <= r.height * 1.02f) height += lines[keep++].height;
    bool cut = keep < lines.size();
    lines.resize(keep);
    Line& last = lines.back();
    auto visible = [](const Line& line) {
      return line.pieces.empty() ? 0.0f : line.width - line.pieces.back().trailing;
    };
    // Needed when lines were dropped, even if the last one kept has room, or when that line itself
    // is too wide.
    if ((cut || visible(last) > r.width + 0.5f) && !last.pieces.empty()) {
      const TextStyle style{last.pieces.back().style->bold, last.pieces.back().style->italic};
      const int tailPixels = last.pieces.back().pixels;
      const std::string ellipsis = "\u2026";
      // Drop whole pieces that start past the edge, then characters of the last one.
      while (last.pieces.size() > 1 &&
             last.pieces.back().x + glyphs_.Measure(ellipsis, tailPixels, style) / outputPerScreen > r.width)
        last.pieces.pop_back();
      Placed& end = last.pieces.back();
      std::string text = end.text;
      // Shortens until the text and the ellipsis fit: "hello " tries "hello…", then "hell…", and
      // so on. If not even one character fits, the ellipsis stands alone, whatever its width.
      while (!text.empty()) {
        std::string trimmed = text;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        float width = glyphs_.Measure(trimmed + ellipsis, end.pixels, style) / outputPerScreen;
        if (end.x + width <= r.width + 0.5f || trimmed.empty()) {
          text = trimmed;
          break;
        }
        // Back off one UTF-8 character.
        std::size_t cutAt = trimmed.size() - 1;
        while (cutAt > 0 && (static_cast<unsigned char>(trimmed[cutAt]) & 0xC0) == 0x80) --cutAt;
        // cutAt is now the first byte of the last character, so a two-byte é goes as a whole and
        // no broken UTF-8 remains.
        text = trimmed.substr(0, cutAt);
      }
      end.text = text + ellipsis;
      end.width = glyphs_.Measure(end.text, end.pixels, style) / outputPerScreen;
      end.trailing = 0;
      // Alignment below works from the line's width, so it must match the shortened piece.
      last.width = end.x + end.width;
    }
  }

  const float totalHeight = total(lines);
  TextAlignment a = label.Alignment();
  // The alignment value counts row by row: 5 gives column 2 and row 1, the middle right.
  int column = static_cast<int>(a) % 3;  // left, centre, right
  int row = static_cast<int>(a) / 3;     // upper, middle, lower
  // `top` is the upper edge of the first line, in screen units with y up. A label at y 100 with
  // height 60 and 20 of text starts at 140 when centred, so the text fills 120..140.
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + totalHeight) * 0.5f : r.y + totalHeight;
  const bool straight = transform.Identity();
  for (const Line& line : lines) {
    // Trailing spaces do not count when centring or right-aligning a line.
    float visible = line.pieces.empty() ? 0 : line.width - line.pieces.back().trailing;
    float left = column == 0 ? r.x : column == 1 ? r.x + (r.width - visible) * 0.5f : r.x + r.width - visible;
    float bottom = top - line.height;  // pieces of different sizes share the line's bottom
    for (const Placed& placed : line.pieces) {
      TextStyle style{placed.style->bold, placed.style->italic};
      // The upper left corner of the piece's glyph box: boxHeight above the line's bottom, as
      // screen y runs up.
      Vec2 origin = box_->ScreenToWindow({left + placed.x, bottom + placed.boxHeight});
      // Whole pixels keep upright text crisp.
      float penX = straight ? std::round(origin.x) : origin.x;
      float penY = straight ? std::round(origin.y) : origin.y;
      char32_t previous = 0;
      for (std::size_t i = 0; i < placed.text.size();) {
        // NextCodepoint moves i past the character it reads; the loop has no step of its own.
        char32_t c = GlyphAtlas::NextCodepoint(placed.text, i);
        const Glyph* glyph = glyphs_.Get(c, placed.pixels, style);
        // A null glyph ends the whole label here, not only this piece; quads already added stay in
        // the list.
        if (glyph == nullptr) return;
        // Kerning applies between two glyphs of one piece. `previous` starts at 0 for each piece,
        // so none is added across a change of piece.
        if (previous != 0) penX += static_cast<float>(glyphs_.Kerning(previous, c, placed.pixels, style));
        // A glyph without a texture has nothing to draw and only moves the pen.
        if (glyph->texture != 0)
          Quad({penX + glyph->offsetX, penY + glyph->offsetY, static_cast<float>(glyph->width),
                static_cast<float>(glyph->height)},
               {glyph->u0, glyph->v0, glyph->u1 - glyph->u0, glyph->v1 - glyph->v0}, placed.style->color,
               glyph->texture, 0, transform);
        penX += static_cast<float>(glyph->advance);
        previous = c;
      }
    }
    top -= line.height;
  }
}

}  // namespace hb
