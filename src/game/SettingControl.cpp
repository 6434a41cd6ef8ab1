#include "game/SettingControl.h"

#include <algorithm>
#include <cmath>

#include "platform/io/PlayerPrefs.h"
#include "platform/io/Text.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "utils/PressPulse.h"

void SettingControl::Start() { Show(); }

float SettingControl::StoredSpeed(float missing) {
  const float v = hb::PlayerPrefs::GetFloat("CONTROL_SPEED", missing);
  if (std::isnan(v)) return missing;
  return std::clamp(v, kMinSpeed, kMaxSpeed);
}

// Used at start too: when "CONTROL_SPEED" is missing both store 0.35, and both show the stored
// 0.35 rather than the 0.25 steering would fall back to, so the panel shows what steering will use.
void SettingControl::Show() {
  float v = kDefaultSpeed;
  if (hb::PlayerPrefs::HasKey("CONTROL_SPEED"))
    v = StoredSpeed(kDefaultSpeed);
  else
    hb::PlayerPrefs::SetFloat("CONTROL_SPEED", kDefaultSpeed);
  if (sliderSpeed) sliderSpeed->SetValue(v);
  ShowValue(v);
}

void SettingControl::SpeedChange(hb::GameObject& pressed) {
  PressPulse(
      pressed,
      [this] {
        if (!sliderSpeed) return;
        const float v = sliderSpeed->Value();
        ShowValue(v);
        hb::PlayerPrefs::SetFloat("CONTROL_SPEED", v);
      },
      1.2f, 0.05f);
}

void SettingControl::CloseClick(hb::GameObject& pressed) {
  PressPulse(pressed, [this] { GetGameObject().SetActive(false); });
}

void SettingControl::ShowValue(float v) {
  if (textValues) textValues->SetText(hb::ToText(v));
}
