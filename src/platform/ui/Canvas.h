// The top of a UI tree: a screen-space canvas laid out at a reference resolution (1080 x 1920
// portrait by default) and scaled to the screen. The scale blends matching the width and matching
// the height on a log scale by `matchWidthOrHeight` (0 = width, 1 = height), so the layout keeps its
// proportions on any screen. Canvases draw (and take pointer hits) in sorting order, higher on top.
// A RectTransform that is not under a canvas lays out against the whole screen at scale 1.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Sprite.h"

namespace hb {

class Canvas : public Component {
 public:
  Vec2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(Vec2 size) { reference_ = size; }
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  float ScaleFactor() const;  // screen pixels per canvas unit, for the current screen size
  Vec2 Size() const;          // the canvas in canvas units (screen size / scale factor)
  static Vec2 ScreenSize();   // of the current engine's input state

 private:
  Vec2 reference_{1080, 1920};
  float match_ = 0.5f;
  int sortingOrder_ = 0;
};

}  // namespace hb
