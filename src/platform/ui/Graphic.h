// The base of visible UI widgets (TextLabel, Image): a colour and whether the widget takes pointer
// hits. A graphic is hit where its object's RectTransform lies on the screen.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace hb {

class RectTransform;

class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  RectTransform* GetRectTransform() const;
  bool HitTest(Vec2 screenPoint) const;  // inside the widget's screen rectangle

 private:
  Color color_;
  bool raycastTarget_ = true;
};

}  // namespace hb
