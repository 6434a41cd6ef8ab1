// The speed panel: a slider for the steering sensitivity stored under "CONTROL_SPEED". Steering
// reads it when the main game starts, so a change takes effect from the next level.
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

  hb::Ref<hb::TextLabel> textValues;
  hb::Ref<hb::Slider> sliderSpeed;

  void Show();
  void SpeedChange(hb::GameObject& pressed);
  void CloseClick(hb::GameObject& pressed);

  void Start() override;

 private:
  void ShowValue(float v);
};
