#include "platform/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLabel.h"

namespace hb {
namespace {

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

// One piece of a text line: a word with its trailing spaces, in one style.
struct Piece {
  std::string text;
  const TextRun* style;
  bool breakBefore;  // a newline precedes it
};

std::vector<Piece> SplitIntoPieces(const std::vector<TextRun>& runs) {
  std::vector<Piece> pieces;
  bool pendingBreak = false;
  for (const TextRun& run : runs) {
    std::string word;
    auto emit = [&] {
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
    emit();
  }
  if (pendingBreak && !runs.empty()) pieces.push_back({"", &runs.back(), true});
  return pieces;
}

}  // namespace

void UiRenderer::Draw(Engine& engine, Painter& painter) {
  std::vector<Canvas*> canvases;
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (GameObject* root : scene->RootObjects()) CollectCanvases(*root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
  for (Canvas* canvas : canvases) DrawTree(canvas->GetGameObject(), painter);
}

void UiRenderer::DrawTree(GameObject& object, Painter& painter) {
  if (!object.ActiveInHierarchy()) return;
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed() || !component->Enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(component.get())) DrawImage(*image, painter);
    else if (auto* label = dynamic_cast<const TextLabel*>(component.get())) DrawText(*label, painter);
  }
  const ScrollRect* scroll = object.GetComponent<ScrollRect>();
  const RectTransform* viewport = scroll != nullptr && scroll->Enabled() ? object.GetComponent<RectTransform>() : nullptr;
  if (viewport != nullptr) painter.PushClip(viewport->ScreenRect());
  for (int i = 0; i < object.ChildCount(); ++i) DrawTree(*object.GetChild(i), painter);
  if (viewport != nullptr) painter.PopClip();
}

void UiRenderer::DrawImage(const Image& image, Painter& painter) {
  const RectTransform* rt = image.GetRectTransform();
  Color color = image.GetColor();
  if (rt == nullptr || color.a <= 0) return;
  Rect r = rt->ScreenRect();
  const auto& sprite = image.GetSprite();
  CachedTexture texture = sprite ? textures_.Get(sprite->texture()) : CachedTexture{};
  Rect uv{0, 0, 1, 1};
  if (texture.texture != nullptr) {
    const Texture2D& t = *sprite->texture();
    Rect s = sprite->rect();
    uv = {s.x / t.width(), s.y / t.height(), s.width / t.width(), s.height / t.height()};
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
  if (image.Type() == ImageType::Filled) {
    r.width *= image.FillAmount();
    uv.width *= image.FillAmount();
  }
  if (r.width <= 0 || r.height <= 0) return;
  if (texture.texture != nullptr) painter.DrawTexture(texture.texture, r, uv, color, texture.opaque);
  else painter.FillRect(r, color);
}

void UiRenderer::DrawText(const TextLabel& label, Painter& painter) {
  const RectTransform* rt = label.GetRectTransform();
  if (rt == nullptr || label.GetColor().a <= 0 || label.Text().empty()) return;
  Rect r = rt->ScreenRect();
  float toOutput = rt->ScreenScale() * painter.Box().Scale();  // output pixels per label unit
  float outputPerScreen = painter.Box().Scale();
  if (toOutput <= 0 || outputPerScreen <= 0) return;

  std::vector<TextRun> runs = label.RichText() ? label.Runs()
                                               : std::vector<TextRun>{{label.Text(), label.GetColor(), label.FontSize()}};
  struct Placed {
    const TextSpan* span;
    const TextRun* style;
    float x, width, height;  // screen units, x from the line's start
    float trailing;          // width of the piece's trailing spaces
  };
  struct Line {
    std::vector<Placed> pieces;
    float width = 0, height = 0;
  };
  std::vector<Line> lines(1);
  for (const Piece& piece : SplitIntoPieces(runs)) {
    int pixels = static_cast<int>(std::lround(piece.style->fontSize * toOutput));
    TextStyle style{piece.style->bold, piece.style->italic};
    const TextSpan* span = text_.Span(piece.text, pixels, style);
    if (span == nullptr) return;  // no font: nothing to draw
    float width = span->width / outputPerScreen;
    float height = text_.LineHeight(pixels, style) / outputPerScreen;
    Line* line = &lines.back();
    bool overflows = !line->pieces.empty() && line->width + width > r.width + 0.5f;
    if (piece.breakBefore || overflows) line = &lines.emplace_back();
    std::size_t spaces = piece.text.size() - std::min(piece.text.size(), piece.text.find_last_not_of(' ') + 1);
    float trailing = 0;
    if (spaces > 0)
      if (const TextSpan* space = text_.Span(" ", pixels, style)) trailing = spaces * space->width / outputPerScreen;
    line->pieces.push_back({span, piece.style, line->width, width, span->height / outputPerScreen, trailing});
    line->width += width;
    line->height = std::max(line->height, height);
  }

  float total = 0;
  for (const Line& line : lines) total += line.height;
  TextAlignment a = label.Alignment();
  int column = static_cast<int>(a) % 3;  // left, centre, right
  int row = static_cast<int>(a) / 3;     // upper, middle, lower
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
  for (const Line& line : lines) {
    // Trailing spaces do not count when centring or right-aligning a line.
    float visible = line.pieces.empty() ? 0 : line.width - line.pieces.back().trailing;
    float left = column == 0 ? r.x : column == 1 ? r.x + (r.width - visible) * 0.5f : r.x + r.width - visible;
    for (const Placed& placed : line.pieces) {
      if (!placed.span->texture) continue;
      float bottom = top - line.height;  // pieces of different sizes share the line's bottom
      Rect where{left + placed.x, bottom, placed.width, placed.height};
      painter.DrawTexture(placed.span->texture.get(), where, {0, 0, 1, 1}, placed.style->color);
    }
    top -= line.height;
  }
}

}  // namespace hb
