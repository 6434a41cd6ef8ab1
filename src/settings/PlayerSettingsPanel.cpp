/*
 * Lets the player change the stored settings and shows them, with the preference store as the one
 * source of truth. Button handlers write to the store, pass the change on to the backend or the
 * quality settings where needed, and call Refresh, which redraws from the store. Slider moves
 * reach StoreVolumes through the subscriptions made in Awake. Refresh also runs every frame, so it
 * must not trigger the slider events itself. Widgets that are not set are skipped.
 */
#include "settings/PlayerSettingsPanel.h"

#include <cmath>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "settings/CalibrationPanel.h"
#include "settings/PlayerSettings.h"

namespace {

std::string Percent(float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100))) + " %"; }

// std::to_string writes only a minus sign, so the plus is added by hand: 40 gives "+40 ms" and 0
// gives "0 ms".
std::string Milliseconds(int ms) { return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms"; }

// Slider position 13 of 20 is volume 0.65.
float SliderVolume(const hb::Slider& slider) { return slider.Value() / PlayerSettingsPanel::kVolumeSteps; }

}  // namespace

void PlayerSettingsPanel::Awake() {
  // The handler keeps a checked reference instead of a bare this, so a slider event is ignored
  // once the panel can no longer be reached.
  auto store = [ref = hb::Ref<PlayerSettingsPanel>(this)](float) {
    if (ref) ref->StoreVolumes();
  };
  if (musicSlider) musicChanged_ = musicSlider->OnValueChanged().Subscribe(store);
  if (effectsSlider) effectsChanged_ = effectsSlider->OnValueChanged().Subscribe(store);
}

void PlayerSettingsPanel::Open() { GetGameObject().SetActive(true); }

void PlayerSettingsPanel::Close() {
  // Closed along with the panel, so the calibration does not stay open without the panel it was
  // started from.
  if (calibration) calibration->Close();
  GetGameObject().SetActive(false);
}

bool PlayerSettingsPanel::IsOpen() const { return GetGameObject().ActiveInHierarchy(); }

bool PlayerSettingsPanel::Back() {
  // The calibration is asked first, so one press closes only it and the next press closes the
  // panel.
  if (calibration && calibration->IsOpen()) {
    calibration->Close();
    return true;
  }
  if (!IsOpen()) return false;
  Close();
  return true;
}

void PlayerSettingsPanel::ToggleFullscreen() {
  hb::Engine& engine = GetEngine();
  const bool on = !PlayerSettings::Fullscreen(engine.Prefs());
  PlayerSettings::SetFullscreen(engine.Prefs(), on);
  engine.GetBackend().SetFullscreen(on);
  Refresh();
}

void PlayerSettingsPanel::ToggleKeySteering() {
  hb::Preferences& prefs = GetEngine().Prefs();
  PlayerSettings::SetKeySteps(prefs, !PlayerSettings::KeySteps(prefs));
  Refresh();
}

void PlayerSettingsPanel::NextQuality() {
  hb::QualitySettings& quality = hb::QualitySettings::Active();
  const int count = static_cast<int>(quality.Levels().size());
  // The modulo wraps round: with three levels, level 2 leads to 3 % 3 = 0. It needs at least one
  // level. The level returned by the setter is stored, not the one asked for.
  const int level = quality.SetQualityLevel((quality.GetQualityLevel() + 1) % count);
  PlayerSettings::SetQuality(GetEngine().Prefs(), level);
  Refresh();
}

void PlayerSettingsPanel::ToggleReduceFlashing() {
  hb::Preferences& prefs = GetEngine().Prefs();
  const bool on = !PlayerSettings::ReduceFlashing(prefs);
  PlayerSettings::SetReduceFlashing(prefs, on);
  // Storing the flag does not change the active quality settings, so they are told separately.
  hb::QualitySettings::Active().SetReduceFlashing(on);
  Refresh();
}

void PlayerSettingsPanel::ChangeOffset(int deltaMs) {
  // Counts from the stored offset, and the setter clamps the sum: 298 + 5 is stored as 300.
  SetOffset(PlayerSettings::AudioOffsetMs(GetEngine().Prefs()) + deltaMs);
}

void PlayerSettingsPanel::SetOffset(int ms) {
  PlayerSettings::SetAudioOffsetMs(GetEngine().Prefs(), ms);
  Refresh();
}

void PlayerSettingsPanel::OpenCalibration() {
  // Asked again at the press, because the button's state dates from the last Refresh. An empty
  // function means allowed.
  if (!calibration || (calibrationAllowed && !calibrationAllowed())) return;
  calibration->Open();
}

void PlayerSettingsPanel::StoreVolumes() {
  hb::Preferences& prefs = GetEngine().Prefs();
  // Both sliders share this handler, and a volume equal to the stored one is not written again.
  if (musicSlider && SliderVolume(*musicSlider) != PlayerSettings::MusicVolume(prefs))
    PlayerSettings::SetMusicVolume(prefs, SliderVolume(*musicSlider));
  if (effectsSlider && SliderVolume(*effectsSlider) != PlayerSettings::EffectsVolume(prefs))
    PlayerSettings::SetEffectsVolume(prefs, SliderVolume(*effectsSlider));
  Refresh();
}

void PlayerSettingsPanel::Refresh() {
  const hb::Preferences& prefs = GetEngine().Prefs();
  if (fullscreenText) fullscreenText->SetText(PlayerSettings::Fullscreen(prefs) ? "Fullscreen: on" : "Fullscreen: off");
  if (keySteeringText)
    keySteeringText->SetText(PlayerSettings::KeySteps(prefs) ? "Arrow keys: step to the column" : "Arrow keys: drag");
  if (qualityText) qualityText->SetText("Graphics: " + hb::QualitySettings::Active().Current().name);
  if (reduceFlashingText)
    reduceFlashingText->SetText(PlayerSettings::ReduceFlashing(prefs) ? "Reduce flashing: on" : "Reduce flashing: off");
  auto show = [](float volume, hb::Slider* slider, hb::Image* fill, hb::TextLabel* text, const char* name) {
    // Setting the value with notification would call StoreVolumes, which calls Refresh again.
    if (slider) slider->SetValueWithoutNotify(volume * kVolumeSteps);
    if (fill) fill->SetFillAmount(volume);
    if (text) text->SetText(std::string(name) + " " + Percent(volume));
  };
  show(PlayerSettings::MusicVolume(prefs), musicSlider.Get(), musicFill.Get(), musicText.Get(), "Music");
  show(PlayerSettings::EffectsVolume(prefs), effectsSlider.Get(), effectsFill.Get(), effectsText.Get(), "Effects");
  if (offsetText) offsetText->SetText("Audio offset " + Milliseconds(PlayerSettings::AudioOffsetMs(prefs)));
  if (calibrateButton) calibrateButton->SetInteractable(!calibrationAllowed || calibrationAllowed());
}
