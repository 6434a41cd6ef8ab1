/*
 * Keeps a number within a range and reports its changes. Pointer presses and drags become a
 * fraction of the rectangle's width, then take the same SetValue path as calls from code.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hb {

float Slider::Constrain(float value) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  value = std::clamp(value, lo, hi);
  // Rounding cannot leave the range, because SetRange has already rounded its ends in this mode.
  if (wholeNumbers_) value = std::round(value);
  return value;
}

void Slider::SetRange(float min, float max) {
  min_ = wholeNumbers_ ? std::round(min) : min;
  max_ = wholeNumbers_ ? std::round(max) : max;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  // Runs after the flag is set, so that the ends and the value are rounded too.
  SetRange(min_, max_);
}

void Slider::SetValue(float value) {
  float constrained = Constrain(value);
  if (constrained == value_) return;
  // Stored before the event, so listeners that read Value() see the new one.
  value_ = constrained;
  onValueChanged_.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = Constrain(value); }

float Slider::NormalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }

void Slider::SetFromPointer(Vec2 screenPoint) {
  if (!interactable_ || !IsActiveAndEnabled()) return;
  const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
  if (rect == nullptr) return;
  Rect local = rect->LocalRect();
  if (local.width <= 0) return;
  // With a local rectangle from -100 to 100, a pointer at -50 gives 0.25.
  float t = (rect->ScreenToLocal(screenPoint).x - local.x) / local.width;
  SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEventData& data) { SetFromPointer(data.position); }

void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data.position); }

}  // namespace hb
