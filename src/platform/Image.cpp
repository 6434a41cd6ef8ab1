/*
 * Gives the rect the sprite's own size; without a sprite nothing changes.
 */
#include "platform/Image.h"

#include "platform/RectTransform.h"

namespace hb {

void Image::SetNativeSize() {
  RectTransform* rect = GetRectTransform();
  if (!sprite_ || rect == nullptr) return;
  rect->SetSizeDelta({sprite_->rect().width, sprite_->rect().height});
}

}  // namespace hb
