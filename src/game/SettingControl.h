// The speed panel: a slider for the steering sensitivity stored under "CONTROL_SPEED". Steering
// reads it when the main game starts, so a change takes effect from the next level. A stored value
// outside the slider's range (kMinSpeed to kMaxSpeed) is taken as the nearest end, and one that is
// not a number as the reader's default: NaN or a negative sensitivity would make steering lose
// every song.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hb {
class GameObject;
class Slider;
class TextLabel;
}  // namespace hb

class SettingControl : public hb::Component {
 public:
  static constexpr float kDefaultSpeed = 0.35f;  // stored when the panel finds no value
  static constexpr float kMinSpeed = 0.1f;       // the slider's range
  static constexpr float kMaxSpeed = 0.6f;

  // The stored "CONTROL_SPEED" within the slider's range; `missing` when there is none or it is
  // not a number.
  static float StoredSpeed(float missing);

  hb::Ref<hb::TextLabel> textValues;
  hb::Ref<hb::Slider> sliderSpeed;

  void Show();
  void SpeedChange(hb::GameObject& pressed);
  void CloseClick(hb::GameObject& pressed);

  void Start() override;

 private:
  void ShowValue(float v);
};
