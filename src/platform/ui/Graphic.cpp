/*
 * Tests a screen point against the rectangle of the RectTransform on the graphic's own object,
 * edges included; without a RectTransform nothing is hit.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hb {

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetComponent<RectTransform>(); }

bool Graphic::HitTest(Vec2 p) const {
  const RectTransform* rect = GetRectTransform();
  if (rect == nullptr) return false;
  Rect r = rect->ScreenRect();
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace hb
