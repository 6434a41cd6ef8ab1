/*
 * Pointer clicks and code share Press(), which tells engine-wide listeners before the button's
 * own.
 */
#include "platform/ui/Button.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace hb {

bool Button::Press() {
  if (!IsActiveAndEnabled() || !interactable_) return false;
  // Counted first, so handlers reading ClickCount() see this press included.
  ++clicks_;
  GetEngine().UIEvents().ButtonPressed().Invoke(*this);
  onClick_.Invoke(GetGameObject());
  return true;
}

void Button::OnPointerClick(const PointerEventData& /*data*/) { Press(); }

}  // namespace hb
