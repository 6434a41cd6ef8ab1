/*
 * A press is counted first, then told to the engine-wide listeners and last to the button's own.
 */
#include "platform/Button.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace hb {

bool Button::Press() {
  if (!IsActiveAndEnabled() || !interactable_) return false;
  ++clicks_;
  GetEngine().UIEvents().ButtonPressed().Invoke(*this);
  onClick_.Invoke(GetGameObject());
  return true;
}

void Button::OnPointerClick(const PointerEventData& /*data*/) { Press(); }

}  // namespace hb
