// A horizontal slider: a value between min and max (whole numbers only when asked), set from code
// or by pressing / dragging along the slider's rectangle (left end = min, right end = max).
// onValueChanged runs when the value really changes.
//
//   slider.SetRange(0.1f, 1); slider.SetValue(0.25f);
//   slider.OnValueChanged().Subscribe([](float v) { ... });
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace hb {

class Slider : public Component, public PointerDownHandler, public DragHandler {
 public:
  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  void SetRange(float min, float max);  // keeps the value inside, notifying if it moves
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }

  float Value() const { return value_; }
  void SetValue(float value);  // clamped (and rounded); notifies on change
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;  // 0..1 along the range
  void SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }

  Event<float>& OnValueChanged() { return onValueChanged_; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  float Constrain(float value) const;
  void SetFromPointer(Vec2 screenPoint);

  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
  bool interactable_ = true;
  Event<float> onValueChanged_;
};

}  // namespace hb
