// Fits the game's screen (a fixed reference size, in the units the engine's input and UI use)
// into a window of any size without distortion: the largest centred rectangle of the reference
// aspect, with bars on the two sides that are left over.
//
//   Letterbox box = Letterbox::Fit({1280, 720}, {1080, 1920});
//   box.Viewport()                 where the game lies in the window (pixels, origin top-left)
//   box.WindowToScreen(p)          a window pixel in screen units (origin bottom-left), as input wants
//   box.ScreenToWindow(p)          the reverse, as drawing wants
#pragma once

#include "platform/scene/Math.h"
#include "platform/scene/Sprite.h"

namespace hb {

class Letterbox {
 public:
  Letterbox() = default;
  static Letterbox Fit(Vec2 windowSize, Vec2 referenceSize);

  Rect Viewport() const { return viewport_; }
  Vec2 ReferenceSize() const { return reference_; }
  float Scale() const { return scale_; }  // window pixels per screen unit

  Vec2 WindowToScreen(Vec2 windowPixel) const;
  Vec2 ScreenToWindow(Vec2 screenPoint) const;
  bool Contains(Vec2 windowPixel) const;  // inside the viewport rather than on a bar

 private:
  Rect viewport_;
  Vec2 reference_{1, 1};
  float scale_ = 1;
};

}  // namespace hb
