// The rectangle of a UI widget, laid out in its parent's rectangle (or, at the top, its canvas):
//   anchorMin / anchorMax   corners of the parent rectangle the widget hangs from (0..1 each axis)
//   pivot                   the widget's own reference point (0..1 of its size)
//   anchoredPosition        the pivot's offset from the anchor reference point, in canvas units
//   sizeDelta               the size beyond the anchors' span (the size itself when anchors meet)
// Canvas units are the canvas's reference pixels (see Canvas). The object's Transform local scale
// (x, y) scales the widget about its pivot, which is how tweens "pulse" buttons; its local position
// is not used for UI layout, and its rotation about z only turns the drawn widget and its children
// about its pivot (a spinning disc), not its layout or where it takes the pointer.
//
//   LocalRect()    the rectangle in its own units, relative to the pivot (x, y = bottom-left corner)
//   ScreenRect()   where it lies on the screen, in pixels, origin bottom-left
//   ScreenToLocal(p)   a screen point in the widget's own units (relative to its pivot)
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Sprite.h"

namespace hb {

class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 v) { pivot_ = v; }
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

  Rect LocalRect() const;
  Rect ScreenRect() const;
  Vec2 ScreenToLocal(Vec2 screenPoint) const;
  float ScreenScale() const;  // screen pixels per own unit (canvas scale × transform scales)

  // The nearest RectTransform on an ancestor, or null at the top.
  RectTransform* ParentRect() const;

 private:
  // Maps own units (relative to the pivot) to screen pixels: screen = origin + local * scale.
  struct Placement {
    Vec2 origin;
    Vec2 scale;
    Rect local;
  };
  Placement Place() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
};

}  // namespace hb
