/*
 * Works out where a widget lies by walking up its ancestors: Place() resolves the parent's
 * placement first, then lays the anchors, pivot and size out inside it. Nothing is cached, so each
 * query repeats the walk and sees the current values of the whole chain. The public queries
 * convert the resulting origin, scale and local rectangle.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace hb {

RectTransform* RectTransform::ParentRect() const {
  for (GameObject* object = GetGameObject().Parent(); object != nullptr; object = object->Parent())
    if (auto* rect = object->GetComponent<RectTransform>()) return rect;
  return nullptr;
}

namespace {

Canvas* CanvasAbove(const GameObject& object) {
  for (GameObject* o = object.Parent(); o != nullptr; o = o->Parent())
    if (auto* canvas = o->GetComponent<Canvas>()) return canvas;
  return nullptr;
}

}  // namespace

RectTransform::Placement RectTransform::Place() const {
  // A canvas's own rectangle is the whole canvas, centred on the screen.
  if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>()) {
    Vec2 size = canvas->Size();
    float k = canvas->ScaleFactor();
    Vec2 screen = Canvas::ScreenSize();
    return {{screen.x * 0.5f, screen.y * 0.5f}, {k, k}, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
  }

  Placement parent;
  // A canvas object that has a RectTransform is reached here and answers from the block above; the
  // next branch serves a canvas without one.
  if (const RectTransform* above = ParentRect()) {
    parent = above->Place();
  } else if (const Canvas* canvas = CanvasAbove(GetGameObject())) {
    Vec2 size = canvas->Size();
    float k = canvas->ScaleFactor();
    Vec2 screen = Canvas::ScreenSize();
    parent = {{screen.x * 0.5f, screen.y * 0.5f}, {k, k}, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
  } else {
    // With no canvas above, one unit is one screen pixel.
    Vec2 screen = Canvas::ScreenSize();
    parent = {{screen.x * 0.5f, screen.y * 0.5f}, {1, 1}, {-screen.x * 0.5f, -screen.y * 0.5f, screen.x, screen.y}};
  }

  // In a parent 400 wide (x from -200), anchors 0 and 1 with a sizeDelta of -20 give lo -200, hi
  // 200 and size 380; a pivot of 0.5 puts the reference at 0 and the local left edge at -190.
  const Rect& p = parent.local;
  Vec2 lo{p.x + anchorMin_.x * p.width, p.y + anchorMin_.y * p.height};
  Vec2 hi{p.x + anchorMax_.x * p.width, p.y + anchorMax_.y * p.height};
  Vec2 size{hi.x - lo.x + sizeDelta_.x, hi.y - lo.y + sizeDelta_.y};
  Vec2 reference{lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
  Vec2 pivotInParent = reference + anchoredPosition_;
  Vec3 scale = GetTransform().LocalScale();
  Placement placed;
  placed.origin = {parent.origin.x + pivotInParent.x * parent.scale.x,
                   parent.origin.y + pivotInParent.y * parent.scale.y};
  // The widget's own scale enters here but not the origin, so scaling leaves the pivot where it
  // is.
  placed.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
  placed.local = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  return placed;
}

Rect RectTransform::LocalRect() const { return Place().local; }

Rect RectTransform::ScreenRect() const {
  Placement placed = Place();
  float x0 = placed.origin.x + placed.local.x * placed.scale.x;
  float y0 = placed.origin.y + placed.local.y * placed.scale.y;
  float x1 = x0 + placed.local.width * placed.scale.x;
  float y1 = y0 + placed.local.height * placed.scale.y;
  // A negative scale swaps the corners; the smaller corner and absolute size keep the rectangle
  // usable for hit tests.
  return {std::fmin(x0, x1), std::fmin(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
  Placement placed = Place();
  // An axis scaled to zero has no inverse, so it reports 0, the pivot.
  auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {divide(screenPoint.x - placed.origin.x, placed.scale.x),
          divide(screenPoint.y - placed.origin.y, placed.scale.y)};
}

float RectTransform::ScreenScale() const { return Place().scale.x; }

}  // namespace hb
