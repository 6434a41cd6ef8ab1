// The player's settings panel, opened from the menu's gear button and from the main game's
// settings: fullscreen (the same switch as F11), the graphics quality (the rendering levels in
// turn), music and effects volume sliders that are heard at once, the audio offset with -/+
// buttons and a calibration by metronome, whether the arrow keys steer by dragging or in steps,
// and reduced flashing (no glow, no flash on a landing). Every change is stored as it is made.
//
// Fullscreen goes to the backend as a request; a backend without a window keeps only the choice,
// which the window uses at its next start.
#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Object.h"

namespace hb {
class Button;
class Image;
class Slider;
class TextLabel;
}  // namespace hb

class CalibrationPanel;

class PlayerSettingsPanel : public hb::Component {
 public:
  static constexpr int kOffsetStepMs = 5;  // one press of - or +
  static constexpr int kVolumeSteps = 20;  // the sliders move in 5 % steps (and store at most that often)

  // --- Set in the scene ---
  hb::Ref<hb::TextLabel> fullscreenText;
  hb::Ref<hb::TextLabel> keySteeringText;
  hb::Ref<hb::TextLabel> qualityText;
  hb::Ref<hb::TextLabel> reduceFlashingText;
  hb::Ref<hb::Slider> musicSlider, effectsSlider;  // whole numbers 0..kVolumeSteps
  hb::Ref<hb::Image> musicFill, effectsFill;       // filled images showing the sliders' values
  hb::Ref<hb::TextLabel> musicText, effectsText, offsetText;
  hb::Ref<hb::Button> calibrateButton;
  hb::Ref<CalibrationPanel> calibration;
  // Whether calibrating is possible now (the main game forbids it while a run goes on); always
  // when empty.
  std::function<bool()> calibrationAllowed;

  void Open();
  void Close();
  bool IsOpen() const;
  void ToggleFullscreen();
  void ToggleKeySteering();
  void NextQuality();  // the next rendering level, after the highest the lowest
  void ToggleReduceFlashing();
  void ChangeOffset(int deltaMs);
  void SetOffset(int ms);
  void OpenCalibration();
  // The back key: closes the calibration when it is open, else this panel; false when neither was
  // open (the key is then the scene's to handle).
  bool Back();

  void Awake() override;
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();  // shows what is stored (F11 may change fullscreen while the panel is open)
  void StoreVolumes();

  hb::EventToken musicChanged_, effectsChanged_;
};
