#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

namespace hb {

void Image::SetNativeSize() {
  RectTransform* rect = GetRectTransform();
  if (!sprite_ || rect == nullptr) return;
  // The anchors meet first, so the size is exactly the sprite's and no longer follows the parent.
  rect->SetAnchorMax(rect->AnchorMin());
  rect->SetSizeDelta({sprite_->rect().width, sprite_->rect().height});
}

}  // namespace hb
